#pragma once
// How one frame's drawing reaches the window, one of the two ways of Submission. Every item of the
// frame's drawing list draws through this, so the choice between the ways is made once a frame.
#include <functional>
#include <optional>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include "xmas/hud.h"
#include "xmas/sky.h"
#include "zb/renderer/spritebatch.h"
#include "zb/renderer/whitetexel.h"
#include "zb/world/camera.h"

namespace xmas {

class FrameDrawing {
public:
    virtual ~FrameDrawing() = default;

    // Around the items drawn in the camera's world view, which the window shows meanwhile.
    virtual void enterWorld(sf::RenderWindow& window) = 0;
    virtual void leaveWorld() = 0;

    // Where sprites, markers and characters go.
    virtual zb::SpriteSink& sprites() = 0;
    // Drawing done by code of its own (the tile renderer), over everything sent before it.
    virtual void direct(const std::function<void()>& draw) = 0;
    // A shape whose colour is opaque, over everything sent before it.
    virtual void opaqueRectangle(sf::RenderTarget& target, const sf::RectangleShape& shape) = 0;
    virtual void sky(Sky& sky, sf::RenderTarget& target, zb::Camera& camera) = 0;
    virtual void background(Background& background, sf::RenderTarget& target, zb::Camera& camera) = 0;
    virtual void help(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) = 0;
};

// As few draw calls as textures and order allow: sprites in batches, the wall's triangles with
// blending off (through a white texel), the sky left out where the background covers it, the
// background's copies together, the help text kept from frame to frame.
class BatchedDrawing final : public FrameDrawing {
public:
    void enterWorld(sf::RenderWindow& window) override { mBatch.begin(window); }
    void leaveWorld() override { mBatch.flush(); }
    zb::SpriteSink& sprites() override { return mBatch; }
    void direct(const std::function<void()>& draw) override;
    void opaqueRectangle(sf::RenderTarget& target, const sf::RectangleShape& shape) override;
    void sky(Sky& sky, sf::RenderTarget& target, zb::Camera& camera) override {
        sky.render(&target, &camera);
    }
    void background(Background& background, sf::RenderTarget& target, zb::Camera& camera) override;
    void help(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) override;

private:
    zb::SpriteBatch mBatch;
    zb::WhiteTexel mWallTexel;
    HelpText mHelp;
};

// One draw call each and the whole sky, the plain way: the reference the batches are checked and
// measured against.
class OneCallEachDrawing final : public FrameDrawing {
public:
    void enterWorld(sf::RenderWindow& window) override { mSink.emplace(window); }
    void leaveWorld() override { mSink.reset(); }
    zb::SpriteSink& sprites() override { return *mSink; }
    void direct(const std::function<void()>& draw) override { draw(); }
    void opaqueRectangle(sf::RenderTarget& target, const sf::RectangleShape& shape) override {
        target.draw(shape);
    }
    void sky(Sky& sky, sf::RenderTarget& target, zb::Camera& camera) override {
        sky.renderThroughShader(&target, &camera);
    }
    void background(Background& background, sf::RenderTarget& target, zb::Camera& camera) override;
    void help(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) override;

private:
    std::optional<zb::TargetSink> mSink;
};

}  // namespace xmas
