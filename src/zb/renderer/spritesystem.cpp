/*
 * Keeps an animation state per sprite record and turns it into pictures on request. A snapshot
 * pass gives a new record its sprite, simulate passes move its clock and frame, and drawing only
 * reads that state, so a record drawn before its first snapshot shows nothing. Drawing into the
 * window and into a sink both end in pictureOf and the sink's picture call. renderSprites has its
 * own loop to reuse lookups, so a change to how one sprite is drawn belongs there and in
 * renderSpriteDriver.
 */
#include "zb/renderer/spritesystem.h"

#include "zb/logging/log.h"
#include "zb/renderer/spriteframe.h"
#include "zb/system/attreg.h"

namespace zb {

SpriteSystem::SpriteSystem(sf::RenderTarget* window, EntitySystem* entities, SpriteManager* sprites,
                           ResourceManager<sf::Texture>* textures)
    : mWindow(window), mEntities(entities), mSprites(sprites), mTextures(textures) {
    // The window may be null here, since drawing into a sink does without it; the renderSprite
    // that needs it checks for itself.
    CHECK(mEntities && mSprites && mTextures)
        << "the sprite system needs an entity system, sprites and textures";
}

// A record may be added where a removed one's copy was left: it starts afresh.
void SpriteSystem::attach(unsigned handle, unsigned entity) {
    SpriteData& record = *lookup(handle);
    // The fresh driver holds InvalidID, which is what makes the next snapshot pass read the
    // entity's sprite.
    record = SpriteData{};
    record.id = handle;
    record.entity = entity;
}

void SpriteSystem::update(Pass pass, double dt) {
    if (pass == PASS_SNAPSHOT) {
        for (unsigned i = 0; i < numObjects; ++i) initialise(objects[i]);
    } else if (pass == PASS_SIMULATE) {
        for (unsigned i = 0; i < numObjects; ++i) advance(objects[i].driver, dt);
    }
}

// Only the first pass 0 reads "sprite_id": later changes of it have no effect.
void SpriteSystem::initialise(SpriteData& data) {
    SpriteDriver& d = data.driver;
    if (d.sprite != InvalidID) return;
    Entity& entity = *mEntities->lookup(data.entity);
    d.sprite = entity.attrib<unsigned>(AttReg::sAttReg->sprite_id);
    const Sprite* sprite = mSprites->getSprite(d.sprite);
    // False for a static or unknown sprite and for a strip without frames, so advance leaves such
    // records at once and they stay on frame 0.
    d.playing = sprite && sprite->type == Sprite::Animated && frameCount(animationOf(*sprite)) > 0;
    d.frame = 0;
    d.time = 0.0;
}

void SpriteSystem::advance(SpriteDriver& d, double dt) {
    if (!d.playing) return;
    const Sprite* sprite = mSprites->getSprite(d.sprite);
    if (!sprite || sprite->type != Sprite::Animated) return;
    const AnimatedSprite& a = animationOf(*sprite);
    int count = frameCount(a);
    if (count <= 0) return;
    d.time += dt;
    // With 4 frames of 0.25 s, a looping strip at 1.3 s is at step 5 and shows frame 1; one that
    // does not loop, with a totalDuration of 1.0, has stopped on frame 3.
    if (!a.loop && d.time >= a.totalDuration) {
        d.playing = false;
        d.frame = count - 1;
    } else {
        d.frame = frameAt(d.time, a.duration, 0, count);
    }
}

void SpriteSystem::renderSprite(float sx, float sy, float x, float y, unsigned handle, bool showPivots) {
    CHECK(mWindow) << "the sprite system was made without a window to draw into";
    // The scale comes first in this method but last here; all four are floats, so the compiler
    // would not notice a swap.
    renderSpriteDriver(lookup(handle)->driver, x, y, sx, sy, *mWindow, *mSprites, *mTextures, showPivots);
}

void SpriteSystem::renderSprite(SpriteSink& sink, float sx, float sy, float x, float y, unsigned handle) {
    renderSpriteDriver(lookup(handle)->driver, x, y, sx, sy, sink, *mSprites, *mTextures);
}

void SpriteSystem::renderSprites(SpriteSink& sink, float sx, float sy,
                                 const std::vector<SpriteAnchor>& anchors) {
    // The id of no sprite, for which getSprite gives null.
    unsigned spriteId = InvalidID;
    const Sprite* sprite = nullptr;
    int frame = 0;
    bool hasPicture = false;  // for spriteId in that frame
    SpritePicture picture;
    unsigned textureId = InvalidID;
    const sf::Texture* texture = nullptr;  // null until the first picture's sheet is looked up
    for (const SpriteAnchor& anchor : anchors) {
        const SpriteDriver& driver = lookup(anchor.handle)->driver;
        if (driver.sprite != spriteId || driver.frame != frame) {
            if (driver.sprite != spriteId) {
                spriteId = driver.sprite;
                sprite = mSprites->getSprite(spriteId);
            }
            frame = driver.frame;
            hasPicture = sprite && pictureOf(*sprite, frame, picture);
            // The null test matters when the first picture's texture id is itself InvalidID: the
            // ids would match and the draw below would dereference null.
            if (hasPicture && (!texture || picture.texture != textureId)) {
                textureId = picture.texture;
                texture = mTextures->get(textureId);
            }
        }
        // hasPicture also implies that sprite is not null.
        if (hasPicture) sink.picture(*texture, picture, sprite->flip, anchor.x, anchor.y, sx, sy);
    }
}

void SpriteSystem::debugRenderAll(int, int, int, bool) { LOG_FATAL(log) << "Unimplemented!"; }

sf::IntRect renderSpriteDriver(SpriteDriver& driver, float x, float y, float sx, float sy,
                               sf::RenderTarget& window, SpriteManager& sprites,
                               ResourceManager<sf::Texture>& textures, bool) {
    TargetSink sink(window);
    return renderSpriteDriver(driver, x, y, sx, sy, sink, sprites, textures);
}

sf::IntRect renderSpriteDriver(SpriteDriver& driver, float x, float y, float sx, float sy, SpriteSink& sink,
                               SpriteManager& sprites, ResourceManager<sf::Texture>& textures) {
    const Sprite* sprite = sprites.getSprite(driver.sprite);
    if (!sprite) return sf::IntRect(0, 0, 0, 0);
    SpritePicture picture;
    if (!pictureOf(*sprite, driver.frame, picture))
        return sf::IntRect(static_cast<int>(x), static_cast<int>(y), 0, 0);
    sink.picture(*textures.get(picture.texture), picture, sprite->flip, x, y, sx, sy);
    // The casts cut toward zero: a width of 20 at scale 0.125 is 2.5 and gives 2, and an x of -0.5
    // gives 0.
    return sf::IntRect(static_cast<int>(x), static_cast<int>(y),
                       static_cast<int>(sx * static_cast<float>(picture.rect.width)),
                       static_cast<int>(sy * static_cast<float>(picture.rect.height)));
}

}  // namespace zb
