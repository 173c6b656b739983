#include <SFML/Graphics/Shader.hpp>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "zb/renderer/mediafiles.h"
#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/system/luaspec.h"
#include "zb/system/systemregistry.h"

namespace xmas {

namespace {

void createManagersWorldAndSystems() {
    G->textureManager = std::make_shared<zb::ResourceManager<sf::Texture>>();
    G->luaSpecManager = std::make_shared<zb::ResourceManager<zb::LuaSpec>>("./?.lua");
    G->spriteManager = std::make_shared<zb::SpriteManager>(G->luaSpecManager.get(), G->textureManager.get());
    G->world = std::make_shared<XmasWorld>();
    G->camera = std::make_shared<zb::Camera>(CAMERA_START);
    G->entitySystem = std::make_shared<zb::EntitySystem>();
    sf::RenderWindow* window = G->window.get();
    G->spriteSystem = std::make_shared<zb::SpriteSystem>(window, G->entitySystem.get(),
                                                         G->spriteManager.get(), G->textureManager.get());
    G->physicsSystem = std::make_shared<zb::PhysicsSystem>(G->entitySystem.get(), G->world.get());
    G->compositeSpriteSystem = std::make_shared<zb::CompositeSpriteSystem>(
        window, G->entitySystem.get(), G->spriteManager.get(), G->textureManager.get());
    G->renderSystem = std::make_shared<zb::RenderSystem>(window, G->world.get(), G->entitySystem.get(),
                                                         G->spriteSystem.get());
}

void registerEverything() {
    zb::createRegistries();
    zb::registerStartUpSystems(G->renderSystem.get(), G->physicsSystem.get(), G->spriteSystem.get(),
                               G->compositeSpriteSystem.get());
    zb::registerCoreAttributesV1();
    zb::registerCoreEntitiesV1();
    loadAllResources();
}

// The chunks that the first frame shows at `zoom`, generated on another thread while start-up goes
// on: the player's physics and the tiles then find them ready. The player starts inside the view.
void generateFirstViewAhead(XmasWorld& world, sf::Vector2u windowSize, float zoom) {
    const float pixelsPerBlock = static_cast<float>(zb::Camera::PIXELS_PER_BLOCK) * zoom;
    // Half the view in blocks, and two more for the partly shown cells at its edges.
    const unsigned halfWidth =
        static_cast<unsigned>(static_cast<float>(windowSize.x) / pixelsPerBlock / 2) + 2;
    const unsigned halfHeight =
        static_cast<unsigned>(static_cast<float>(windowSize.y) / pixelsPerBlock / 2) + 2;
    std::vector<zb::World::ChunkPlace> places;
    for (unsigned cx = (CAMERA_START.x - halfWidth) >> 8; cx <= (CAMERA_START.x + halfWidth) >> 8; ++cx)
        for (unsigned cy = (CAMERA_START.y - halfHeight) >> 8; cy <= (CAMERA_START.y + halfHeight) >> 8; ++cy)
            places.push_back({cx, cy});
    world.generateAhead(places);
}

// At rest at the given block, offsets and speeds zero, drawn at the origin of its screen space.
void placeAtRest(zb::Entity& entity) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    entity.attrib<float>(a.dx) = 0.0f;
    entity.attrib<float>(a.dy) = 0.0f;
    entity.attrib<float>(a.vx) = 0.0f;
    entity.attrib<float>(a.vy) = 0.0f;
    entity.attrib<float>(a.gv) = 0.0f;
    entity.attrib<int>(a.screen_x) = 0;
    entity.attrib<int>(a.screen_y) = 0;
}

}  // namespace

void Game::startUp() {
    createManagersWorldAndSystems();
    generateFirstViewAhead(*G->world, G->window->getSize(), static_cast<float>(mState.zoomLevel));
    registerEverything();
    createPlayer();
    createScenery();
    G->camera->setZoom(static_cast<float>(mState.zoomLevel));
    bool shaders = sf::Shader::isAvailable();
    mState.sky = std::make_unique<Sky>(shaders);
    mState.background = std::make_unique<Background>(shaders, mState.sky.get());
    // The background is drawn over the sky in every frame.
    mState.sky->setRowsCoveredBelow(mState.background->opaqueRowsAtBottom());
    // A font that does not load is left out: the texts are drawn as the empty font draws them.
    zb::loadFontFile("data/BAVARG_.TTF", mState.font, mState.fontBytes);
    mState.sheetWatcher = std::make_unique<zb::SheetWatcher>(*G->textureManager);
    // Every flat colour of the first frame through a white texel: one pipeline fewer to compile
    // before it shows.
    G->renderSystem->setFlatColourThroughTexel(true);
}

void Game::createPlayer() {
    unsigned templateId = G->spriteManager->getCompositeSpriteId("zorbin_santa_template");
    zb::CompositeSprite* cs = G->spriteManager->getCompositeSprite(templateId);
    // The condition's spelling is the message.
    // clang-format off
    CHECK(cs!=NULL);
    // clang-format on
    const zb::EntReg& t = *zb::EntReg::sEntReg;
    mState.playerEntity =
        zb::instantiateTemplates(*G->entitySystem, t.actor, t.debug_composite_screen_sprite);
    zb::Entity& player = *G->entitySystem->lookup(mState.playerEntity);
    mState.playerCompositeComponent = zb::componentOf(player, G->compositeSpriteSystem.get());
    placeAtRest(player);
    setPosition(player, PLAYER_START);
    player.attrib<unsigned>(zb::AttReg::sAttReg->composite_sprite_id) = templateId;

    G->controller = std::make_shared<ZorbinController>(G->entitySystem.get(), G->spriteManager.get(),
                                                       G->compositeSpriteSystem.get(), mState.playerEntity,
                                                       mState.playerCompositeComponent);
    G->controller->setKeySource([this](sf::Keyboard::Key key) { return keyHeld(key); });
    player.systems.emplace_back(G->controller.get(), zb::InvalidID);
}

// An actor with one sprite, at rest, drawn with the given sprite (InvalidID draws nothing).
unsigned Game::createSpriteEntity(unsigned spriteId, unsigned& spriteComponent) {
    const zb::EntReg& t = *zb::EntReg::sEntReg;
    unsigned id = zb::instantiateTemplates(*G->entitySystem, t.actor, t.debug_screen_sprite);
    zb::Entity& entity = *G->entitySystem->lookup(id);
    spriteComponent = zb::componentOf(entity, G->spriteSystem.get());
    placeAtRest(entity);
    entity.attrib<unsigned>(zb::AttReg::sAttReg->sprite_id) = spriteId;
    return id;
}

unsigned Game::createSceneEntity(unsigned x, unsigned y, const char* spriteName, unsigned& spriteComponent) {
    unsigned id = createSpriteEntity(G->spriteManager->getSpriteId(spriteName), spriteComponent);
    zb::Entity& entity = *G->entitySystem->lookup(id);
    entity.attrib<unsigned>(zb::AttReg::sAttReg->x) = x;
    entity.attrib<unsigned>(zb::AttReg::sAttReg->y) = y;
    return id;
}

void Game::createScenery() {
    unsigned moonbugSpriteId = G->spriteManager->getSpriteId("moonbug_flying");
    zb::Sprite* moonbugSprite = G->spriteManager->getSprite(moonbugSpriteId);
    // clang-format off
    CHECK(moonbugSprite!=NULL);
    // clang-format on
    for (int i = 0; i < MOONBUG_COUNT; ++i) {
        Moonbug bug;
        bug.entity = createSpriteEntity(moonbugSpriteId, bug.spriteComponent);
        mState.moonbugs.push_back(bug);
        placeMoonbug(*G->entitySystem->lookup(bug.entity));
    }
    for (const PropKind& kind : SCENE_PROP_KINDS) {
        SceneProp prop{&kind, 0, 0};
        prop.entity = createSceneEntity(kind.place.x, kind.place.y, kind.sprite, prop.spriteComponent);
        mState.props.push_back(prop);
    }
}

}  // namespace xmas
