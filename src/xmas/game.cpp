/*
 * Runs a frame of the game from input to drawing. frame() empties the window's event queue into
 * step(), which handles input, runs the systems' update passes, advances the sky, applies the
 * moonbug and tree rules, moves the camera and draws. Each stage works on what the earlier ones
 * left in mState and G, so their order matters. The player's position is read once, after the
 * physics, and handed to the rules, camera and drawing alike.
 */
#include "xmas/game.h"

#include "xmas/camerafollow.h"
#include "xmas/closesignals.h"
#include "xmas/frameloop.h"
#include "xmas/globals.h"
#include "zb/logging/log.h"
#include "zb/system/attreg.h"

namespace xmas {

Game::Game(LiveInput input) : mInput(std::move(input)) {}

void shutDown(std::unique_ptr<Game> game) {
    game.reset();
    delete G;
    G = nullptr;
}

void Game::frame() {
    if (const char* signal = takeCloseSignal()) {
        LOG_INFO(zb::log) << "Received " << signal << ": closing the game";
        G->window->close();
    }
    // Gathered whole before the step, because followFocus must go through all of them before input
    // asks for held keys.
    std::vector<sf::Event> events;
    sf::Event event;
    while (G->window->pollEvent(event)) events.push_back(event);
    step(events);
    G->window->display();
}

void Game::step(const std::vector<sf::Event>& events) {
    followFocus(events);
    bool controllerTakesPass0 = input(events);
    double dt = timeMultiplier * FRAME_STEP;
    updatePasses(dt, controllerTakesPass0);
    advanceSkyClock(dt);
    mState.background->update(dt);
    // A copy: when applyRules teleports the player, this frame still draws the player at the old
    // place.
    zb::WorldPosition p = playerSnapshot();
    applyRules(p);
    followCamera(p, dt);
    draw(p);
    mState.sheetWatcher->frame();
}

void Game::updatePasses(double dt, bool controllerTakesPass0) {
    const zb::ISystemBase* controller = G->controller.get();
    // The controller sits out while the story shows, and takes pass 0 only on frames whose input
    // ran the gameplay or dismissed the story.
    auto takesPart = [&](zb::Pass pass, const zb::ISystemBase* system) {
        if (system != controller) return true;
        // On the frame that dismisses the story, showIntro is already false here, so the
        // controller joins every pass.
        return pass == zb::PASS_SNAPSHOT ? controllerTakesPass0 : !mState.showIntro;
    };
    runUpdatePasses({G->controller.get(), G->physicsSystem.get(), G->spriteSystem.get(),
                     G->compositeSpriteSystem.get(), G->renderSystem.get()},
                    dt, takesPart);
}

void Game::advanceSkyClock(double dt) {
    double time = mState.sky->getTimeOfDay() + dt * SKY_TIME_SCALE;
    // At multiplier 1 a frame adds 400 / 60, about 6.7 sky seconds. Subtracting keeps what ran
    // past midnight, and once is enough while a frame adds less than TIME_AT_MIDNIGHT.
    if (time > Sky::TIME_AT_MIDNIGHT) time -= Sky::TIME_AT_MIDNIGHT;
    mState.sky->setTimeOfDay(time);
}

zb::WorldPosition Game::playerSnapshot() { return positionOf(*G->entitySystem->lookup(mState.playerEntity)); }

void Game::applyRules(const zb::WorldPosition& p) {
    bool facingRight = G->controller->lookup(0)->facing == Facing::FacingRight;
    bool leavePlaces = attributeAccess == AttributeAccess::Slots;
    bool caught =
        huntMoonbugs(*G->entitySystem, mState.moonbugs, p, mState.netSwinging, facingRight, G->moonbugsCaught,
                     attributeAccess, leavePlaces ? &mMoonbugPlaces : nullptr, G->physicsSystem.get());
    mMoonbugPlacesFresh = leavePlaces;
    if (!mState.xmasTreeLit) {
        // The tree is lit only on a frame with a catch; from that frame on, hopTree runs every
        // time.
        if (!caught || G->moonbugsCaught < MOONBUGS_NEEDED) return;
        teleportHome();
        mState.xmasTreeLit = true;
    }
    hopTree(*G->entitySystem->lookup(propWithSprite(mState.props, "xmas_tree_on").entity));
}

void Game::followCamera(const zb::WorldPosition& p, double dt) {
    G->camera->setPosition(followPlayer(G->camera->getPosition(), p, dt));
}

void Game::teleportHome() {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    zb::Entity& player = *G->entitySystem->lookup(mState.playerEntity);
    setPosition(player, PLAYER_START);
    player.attrib<float>(a.vx) = 0.0f;
    player.attrib<float>(a.vy) = 0.0f;
    player.attrib<float>(a.gv) = 0.0f;
    // Moved with the player, so followPlayer continues from the start view, not the one left
    // behind.
    G->camera->setPosition(CAMERA_START);
}

zb::WorldPosition positionOf(zb::Entity& entity) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    return {entity.attrib<unsigned>(a.x), entity.attrib<unsigned>(a.y), entity.attrib<float>(a.dx),
            entity.attrib<float>(a.dy)};
}

void setPosition(zb::Entity& entity, const zb::WorldPosition& p) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    entity.attrib<unsigned>(a.x) = p.x;
    entity.attrib<unsigned>(a.y) = p.y;
    entity.attrib<float>(a.dx) = p.dx;
    entity.attrib<float>(a.dy) = p.dy;
}

}  // namespace xmas
