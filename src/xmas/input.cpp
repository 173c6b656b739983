#include "xmas/game.h"
#include "xmas/globals.h"
#include "zb/world/camera.h"

namespace xmas {

namespace {

bool dismissesIntro(const sf::Event& event) {
    return event.type == sf::Event::KeyPressed || event.type == sf::Event::MouseButtonPressed ||
           event.type == sf::Event::MouseButtonReleased;
}

}  // namespace

// The pending events have already happened: a focus change among them holds for the whole frame.
void Game::followFocus(const std::vector<sf::Event>& events) {
    for (const sf::Event& event : events) {
        if (event.type == sf::Event::LostFocus) mState.windowFocused = false;
        if (event.type == sf::Event::GainedFocus) mState.windowFocused = true;
    }
}

bool Game::keyHeld(sf::Keyboard::Key key) const { return mState.windowFocused && mInput.keyDown(key); }

bool Game::buttonHeld(sf::Mouse::Button button) const {
    return mState.windowFocused && mInput.buttonDown(button);
}

// Returns whether the controller takes part in this frame's first update pass.
bool Game::input(const std::vector<sf::Event>& events) {
    if (mState.showIntro) return introInput(events);
    gameplayInput(events);
    return true;
}

bool Game::introInput(const std::vector<sf::Event>& events) {
    for (const sf::Event& event : events) {
        if (event.type == sf::Event::Closed) G->window->close();
        if (dismissesIntro(event)) mState.showIntro = false;
    }
    if (mState.showIntro) return false;
    G->controller->equipItemInRightHand("weapon_net");
    return true;
}

void Game::gameplayInput(const std::vector<sf::Event>& events) {
    swingNet();
    paintBlocks();
    for (const sf::Event& event : events) {
        if (event.type == sf::Event::Closed) {
            G->window->close();
        } else if (event.type == sf::Event::MouseButtonPressed &&
                   event.mouseButton.button == sf::Mouse::Right) {
            // The press only chooses what to paint; the painting stage of later frames writes it.
            const zb::Block* pressed = blockUnderMouse();
            if (!pressed) continue;
            mState.paintBlock = *pressed == zb::BL_AIR ? zb::BL_DIRT : zb::BL_AIR;
            mState.paintingBlocks = true;
        } else if (event.type == sf::Event::KeyPressed) {
            onKey(event.key);
        }
    }
}

void Game::swingNet() {
    bool down = buttonHeld(sf::Mouse::Left);
    if (down == mState.netSwinging) return;
    G->controller->setWhackingRight(down);
    mState.netSwinging = down;
}

void Game::paintBlocks() {
    if (!mState.paintingBlocks) return;
    if (zb::Block* block = blockUnderMouse()) *block = mState.paintBlock;
    if (!buttonHeld(sf::Mouse::Right)) mState.paintingBlocks = false;
}

// None while the world view of the last frame is empty: the pointer is then over no block.
zb::Block* Game::blockUnderMouse() {
    if (zb::isEmptyView(mState.view)) return nullptr;
    sf::Vector2i mouse = mInput.mousePosition(*G->window);
    int flippedRow = static_cast<int>(G->window->getSize().y) - mouse.y;
    zb::WorldPosition at = zb::windowToWorldCoords(*G->window, mState.view, *G->camera, mouse.x, flippedRow);
    return G->world->getBlock(at.x, at.y);
}

void Game::onKey(const sf::Event::KeyEvent& keyEvent) {
    sf::Keyboard::Key key = keyEvent.code;
    if (key >= sf::Keyboard::Num1 && key <= sf::Keyboard::Num7) {
        G->controller->equipItemInRightHand("weapon_net");
    } else if (key == sf::Keyboard::T) {
        teleportHome();
    } else if (key == sf::Keyboard::Z) {
        // The shift state of the press itself: shift may be up again by the time the frame runs.
        zoom(keyEvent.shift);
    } else if (key == sf::Keyboard::P) {
        mState.showPivots = !mState.showPivots;
        LOG_DEBUG(zb::log) << "Show Pivots And Anchors: " << (mState.showPivots ? 1 : 0);
    } else if (key == sf::Keyboard::Add) {
        changeTimeMultiplier(0.1);
    } else if (key == sf::Keyboard::Subtract) {
        changeTimeMultiplier(-0.1);
    }
}

void Game::zoom(bool out) {
    int level = mState.zoomLevel + (out ? -1 : 1);
    if (level < 1) level = 1;
    G->camera->setZoom(static_cast<float>(level));
    LOG_DEBUG(zb::log) << "Zoom: " << level;
    mState.zoomLevel = level;
}

void Game::changeTimeMultiplier(double delta) {
    // A negative step would run physics backwards through floors: the world stands still instead.
    timeMultiplier += delta;
    if (timeMultiplier < 0.0) timeMultiplier = 0.0;
    LOG_DEBUG(zb::log) << "Time Multiplier: " << timeMultiplier;
}

}  // namespace xmas
