#pragma once
// The game between start-up and shutdown. Every frame step is a function a test can drive one
// frame at a time with synthetic events and held keys.
#include <memory>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "xmas/framedrawing.h"
#include "xmas/house.h"
#include "xmas/liveinput.h"
#include "xmas/loopstate.h"
#include "zb/renderer/spritesystem.h"
#include "zb/world/worldposition.h"

namespace xmas {

constexpr double SKY_TIME_SCALE = 400.0;  // simulated seconds of sky time per second
constexpr float SPRITE_SCALE = 0.125f;    // one texture pixel is an eighth of a block

// How a frame's sprites and background copies reach the renderer: gathered into as few draw calls
// as their textures and order allow (opaque shapes with blending off, the help text kept from
// frame to frame, the sky left out where the background covers it), or one call each and the
// whole sky, the plain way, kept as the reference the batches are checked and measured against.
// Both draw the same pixels.
enum class Submission { Batched, OneCallEach };

class Game {
public:
    explicit Game(LiveInput input = LiveInput());
    // The controller asks this very object for held keys.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds the whole game into G; the window is already open.
    void startUp();
    // One whole frame from the window's pending events, then display.
    void frame();
    // One frame from the given events, without display.
    void step(const std::vector<sf::Event>& events);

    // Draws the current state once more, as the last step drew it, without display.
    void redraw();
    // The rules and then the moonbugs gathered into `batch` in the world view, left unflushed: the
    // game's own work per moonbug in a frame, which a benchmark times alone. Only right after a
    // step: the rules read the positions where that step's physics left them.
    void huntAndGatherMoonbugs(zb::SpriteBatch& batch);

    LoopState& state() { return mState; }
    // Scales the simulated step; never below 0.
    double timeMultiplier = 1.0;
    Submission submission = Submission::Batched;
    // How the rules and the drawing read the moonbugs' attributes.
    AttributeAccess attributeAccess = AttributeAccess::Slots;

private:
    // Frame steps, in order.
    bool input(const std::vector<sf::Event>& events);
    void updatePasses(double dt, bool controllerTakesPass0);
    void advanceSkyClock(double dt);
    zb::WorldPosition playerSnapshot();
    void applyRules(const zb::WorldPosition& p);
    void followCamera(const zb::WorldPosition& p, double dt);
    void draw(const zb::WorldPosition& p);

    // Start-up pieces.
    void createPlayer();
    void createScenery();
    unsigned createSpriteEntity(unsigned spriteId, unsigned& spriteComponent);
    unsigned createSceneEntity(unsigned x, unsigned y, const char* spriteName, unsigned& spriteComponent);

    // Input pieces.
    void followFocus(const std::vector<sf::Event>& events);
    bool keyHeld(sf::Keyboard::Key key) const;
    bool buttonHeld(sf::Mouse::Button button) const;
    bool introInput(const std::vector<sf::Event>& events);
    void gameplayInput(const std::vector<sf::Event>& events);
    void swingNet();
    void paintBlocks();
    void onKey(const sf::Event::KeyEvent& keyEvent);
    // One level out when out is true, else one in.
    void zoom(bool out);
    void changeTimeMultiplier(double delta);
    // The block under the pointer; null when there is none to be seen.
    zb::Block* blockUnderMouse();
    void teleportHome();

    // Drawing pieces: FRAME lists the steps, each drawn through the frame's drawing.
    enum class FrameView { None, Pixels, World };
    struct FrameStep {
        FrameView view;
        void (Game::*draw)(FrameDrawing& drawing, const zb::WorldPosition& p);
    };
    static const FrameStep FRAME[];
    FrameDrawing& frameDrawing();
    // Leaves the view shown, sets the given one.
    void showView(FrameView view, FrameView shown, FrameDrawing& drawing);
    sf::Vector2f placed(const zb::WorldPosition& q) const;
    void drawSky(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawBackground(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawHouseWall(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawPropsBehindBlocks(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawBlocks(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawPlayer(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawMoonbugs(FrameDrawing& drawing, const zb::WorldPosition& p);
    // The moonbugs and, with pivots shown, their markers, into the sink.
    void gatherMoonbugs(zb::SpriteSink& sink);
    void drawMoonbug(zb::SpriteSink& sink, unsigned component, const zb::WorldPosition& q);
    // The moonbugs where this step's rules left them, all together.
    void drawPlacedMoonbugs(zb::SpriteSink& sink);
    void drawPropsInFront(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawOverlay(FrameDrawing& drawing, const zb::WorldPosition& p);
    void drawProps(zb::SpriteSink& sink, PropLayer layer);
    void drawSprite(zb::SpriteSink& sink, unsigned component, const zb::WorldPosition& q, float raise);

    LiveInput mInput;
    LoopState mState;
    // Where this step's rules left the moonbugs, read by its drawing instead of their attributes.
    // Fresh only from rules that read through the slots to the end of the same step's drawing: a
    // redraw, and any drawing after rules through the maps, reads the attributes.
    std::vector<MoonbugPlace> mMoonbugPlaces;
    bool mMoonbugPlacesFresh = false;
    std::vector<zb::SpriteAnchor> mMoonbugAnchors;  // the drawing's own, kept for its room
    BatchedDrawing mBatched;
    OneCallEachDrawing mOneCallEach;
};

// Ends a run: releases the game and what its state holds (the sheet watcher, sky, font, moonbug
// list), then G with everything in it, and leaves G null. The game's state points into G, so this
// is the reverse of their creation.
void shutDown(std::unique_ptr<Game> game);

// The entity's x, y, dx, dy as a position.
zb::WorldPosition positionOf(zb::Entity& entity);
void setPosition(zb::Entity& entity, const zb::WorldPosition& p);

}  // namespace xmas
