#include <SFML/Graphics/RectangleShape.hpp>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/hud.h"
#include "xmas/pixelview.h"
#include "zb/renderer/opaquedrawing.h"
#include "zb/world/camera.h"

namespace xmas {

namespace {

const sf::Color HOUSE_WALL_COLOUR(48, 35, 45, 255);
const zb::WorldPosition HOUSE_WALL_CORNER{0x80000001, 0x48000000, 0.0f, 0.0f};
const sf::Vector2f HOUSE_WALL_SIZE(13.0f, -7.0f);  // columns right, rows up (window y grows down)
const float MOONBUG_MARKER_SIDE = 0.3f;
const float DOOR_RAISE = 0.125f;  // blocks: the door stands an eighth of a block above its cell

sf::RectangleShape flatRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color fill) {
    sf::RectangleShape shape(size);
    shape.setPosition(position);
    shape.setFillColor(fill);
    shape.setOutlineThickness(0);
    shape.setOutlineColor(sf::Color::Black);
    return shape;
}

}  // namespace

// World rows grow upward and window rows downward: points are mirrored about the camera.
sf::Vector2f Game::placed(const zb::WorldPosition& q) const {
    sf::Vector2f r = zb::worldToChunkRelativeCoords(*G->camera, q);
    return {r.x, 2 * G->camera->getChunkRelativePosition().y - r.y};
}

void Game::redraw() { draw(playerSnapshot()); }

void Game::huntAndGatherMoonbugs(zb::SpriteBatch& batch) {
    applyRules(playerSnapshot());
    G->window->setView(mState.view);
    batch.begin(*G->window);
    drawMoonbugs(batch);
}

void Game::draw(const zb::WorldPosition& p) {
    sf::RenderWindow& window = *G->window;
    window.setView(pixelView(window));
    if (submission == Submission::Batched) {
        mState.sky->render(&window, G->camera.get());
        mState.background->render(&window, G->camera.get());
    } else {
        mState.sky->renderThroughShader(&window, G->camera.get());
        mState.background->renderOneCopyEach(&window, G->camera.get());
    }

    G->camera->updateView(&window, &mState.view);
    if (!zb::isEmptyView(mState.view)) drawWorld(p);

    window.setView(pixelView(window));
    drawOverlay();
}

// In the camera's world view: the house wall, the door, the blocks, the player, the moonbugs and
// the tree.
void Game::drawWorld(const zb::WorldPosition& p) {
    sf::RenderWindow& window = *G->window;
    const bool batched = submission == Submission::Batched;
    window.setView(mState.view);
    drawHouseWall(batched);
    zb::TargetSink direct(window);
    zb::SpriteSink& sprites = batched ? static_cast<zb::SpriteSink&>(mBatch) : direct;
    mBatch.begin(window);
    zb::Entity& door = *G->entitySystem->lookup(mState.doorEntity);
    drawSprite(sprites, mState.doorSprite, positionOf(door), DOOR_RAISE);
    mBatch.flush();
    G->renderSystem->render(G->camera.get(), &mState.view);
    if (mState.playerCompositeComponent != zb::InvalidID) {
        sf::Vector2f at = placed(p);
        G->compositeSpriteSystem->renderSprite(sprites, SPRITE_SCALE, SPRITE_SCALE, at.x, at.y,
                                               mState.playerCompositeComponent, mState.showPivots);
    }
    drawMoonbugs(sprites);
    unsigned tree = mState.xmasTreeLit ? mState.treeOnEntity : mState.treeOffEntity;
    unsigned treeSprite = mState.xmasTreeLit ? mState.treeOnSprite : mState.treeOffSprite;
    drawSprite(sprites, treeSprite, positionOf(*G->entitySystem->lookup(tree)), 0.0f);
    mBatch.flush();
}

// Batched, the wall is the two triangles of its rectangle, drawn without blending: its colour is
// opaque. They are placed by the shape's own transform, so their corners land on the shape's.
void Game::drawHouseWall(bool opaque) {
    sf::RectangleShape wall = flatRectangle(placed(HOUSE_WALL_CORNER), HOUSE_WALL_SIZE, HOUSE_WALL_COLOUR);
    if (!opaque) {
        G->window->draw(wall);
        return;
    }
    const sf::Vertex corners[6] = {
        {wall.getPoint(0), HOUSE_WALL_COLOUR}, {wall.getPoint(1), HOUSE_WALL_COLOUR},
        {wall.getPoint(2), HOUSE_WALL_COLOUR}, {wall.getPoint(0), HOUSE_WALL_COLOUR},
        {wall.getPoint(2), HOUSE_WALL_COLOUR}, {wall.getPoint(3), HOUSE_WALL_COLOUR}};
    zb::drawOpaque(*G->window, corners, 6, sf::Triangles, sf::RenderStates(wall.getTransform()));
}

// raise: how far above its placed point the sprite is drawn, in blocks.
void Game::drawSprite(zb::SpriteSink& sink, unsigned component, const zb::WorldPosition& q, float raise) {
    sf::Vector2f at = placed(q);
    G->spriteSystem->renderSprite(sink, SPRITE_SCALE, SPRITE_SCALE, at.x, at.y - raise, component);
}

void Game::drawMoonbugs(zb::SpriteSink& sink) {
    for (auto it = mState.moonbugs.begin(); it != mState.moonbugs.end(); ++it) {
        Moonbug& bug = *it;
        prefetchAhead(mState.moonbugs, it, attributeAccess);
        zb::WorldPosition q =
            positionOf(moonbugRecord(*G->entitySystem, bug, attributeAccess), bug.attributes);
        drawSprite(sink, bug.spriteComponent, q, 0.0f);
        if (!mState.showPivots) continue;
        float half = MOONBUG_MARKER_SIDE / 2;
        sink.drawable(flatRectangle(placed(q) - sf::Vector2f(half, half),
                                    sf::Vector2f(MOONBUG_MARKER_SIDE, MOONBUG_MARKER_SIDE),
                                    sf::Color(255, 255, 255, 100)));
    }
}

void Game::drawOverlay() {
    if (mState.showIntro) {
        drawStoryScreen(*G->window, mState.font);
        return;
    }
    if (submission == Submission::Batched)
        mHelp.draw(*G->window, mState.font, G->moonbugsCaught);
    else
        drawHelp(*G->window, mState.font, G->moonbugsCaught);
    if (mState.xmasTreeLit) drawClosingMessage(*G->window, mState.font);
}

}  // namespace xmas
