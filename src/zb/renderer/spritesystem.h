#pragma once
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <string>
#include <vector>

#include "zb/renderer/spritemanager.h"
#include "zb/renderer/spritesink.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/entitysystem.h"
#include "zb/system/ids.h"
#include "zb/system/packedarraysystem.h"

namespace zb {

// The animation state of one sprite instance.
struct SpriteDriver {
    unsigned sprite = InvalidID;  // id in the sprite registry; InvalidID draws nothing
    bool playing = false;
    int frame = 0;
    double time = 0.0;  // seconds since the animation started
};

// A record to draw and where its anchor goes.
struct SpriteAnchor {
    unsigned handle = 0;
    float x = 0.0f, y = 0.0f;
};

struct SpriteData {
    unsigned id = 0;
    unsigned entity = InvalidID;
    SpriteDriver driver;
};

// Gives an entity one sprite, static or animated, takes its sprite from the entity's "sprite_id"
// on the first pass 0 and advances its animation in pass 2.
class SpriteSystem final : public PackedArraySystem<SpriteData> {
public:
    // None is owned. The target is the game's window; it is needed only for drawing.
    SpriteSystem(sf::RenderTarget* window, EntitySystem* entities, SpriteManager* sprites,
                 ResourceManager<sf::Texture>* textures);

    void attach(unsigned handle, unsigned entity) override;
    void cleanup(unsigned) override {}
    void update(Pass pass, double dt) override;
    std::string displayName() const override { return "sprite system"; }
    virtual void send(Message*, unsigned) {}

    // Draws record `handle` with its anchor at (x, y); (sx, sy) from texture pixels to view units,
    // 0.125 in the game.
    void renderSprite(float sx, float sy, float x, float y, unsigned handle, bool showPivots);
    // The same, sent to `sink` instead of straight into the window.
    void renderSprite(SpriteSink& sink, float sx, float sy, float x, float y, unsigned handle);
    // Each record at its anchor in turn, as renderSprite to `sink` draws them one by one; a sprite
    // and its sheet are looked up once for a run of records that show the same one, its picture
    // once for a run that show it in the same frame.
    void renderSprites(SpriteSink& sink, float sx, float sy, const std::vector<SpriteAnchor>& anchors);
    // Not available: a call is fatal.
    void debugRenderAll(int, int, int, bool);

private:
    void initialise(SpriteData& data);
    void advance(SpriteDriver& driver, double dt);

    sf::RenderTarget* mWindow;
    EntitySystem* mEntities;
    SpriteManager* mSprites;
    ResourceManager<sf::Texture>* mTextures;
};

// Draws the driver's sprite in its current frame with the anchor at (x, y) and returns the box it
// covers: ((int)x, (int)y, (int)(sx * width), (int)(sy * height)). An id that names no sprite draws
// nothing and returns (0, 0, 0, 0); a sprite with no picture returns ((int)x, (int)y, 0, 0).
// Single sprites draw no pivot markers: showPivots is accepted and unused.
sf::IntRect renderSpriteDriver(SpriteDriver& driver, float x, float y, float sx, float sy,
                               sf::RenderTarget& window, SpriteManager& sprites,
                               ResourceManager<sf::Texture>& textures, bool showPivots);
// The same, sent to `sink`.
sf::IntRect renderSpriteDriver(SpriteDriver& driver, float x, float y, float sx, float sy, SpriteSink& sink,
                               SpriteManager& sprites, ResourceManager<sf::Texture>& textures);

}  // namespace zb
