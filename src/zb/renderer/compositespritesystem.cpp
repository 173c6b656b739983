/*
 * Keeps the animation state of the humanoid records and draws it. The snapshot pass gives each new
 * record its seven sub-drivers, the simulate pass moves their frames and offsets on, and the
 * render calls pass the record to the humanoid renderer. Set operations may come before the first
 * snapshot, so they initialise the record themselves. Those that change a part's mode or map also
 * empty its cached sprite, which makes the next cached walk look it up again.
 */
#include "zb/renderer/compositespritesystem.h"

#include <algorithm>

#include "zb/logging/log.h"
#include "zb/renderer/compositewalk.h"
#include "zb/renderer/humanoidrenderer.h"
#include "zb/system/attreg.h"

namespace zb {

using SubDriver = CompositeSpriteDriver::SubDriver;

CompositeSpriteSystem::CompositeSpriteSystem(sf::RenderTarget* window, EntitySystem* entities,
                                             SpriteManager* sprites, ResourceManager<sf::Texture>* textures)
    : mWindow(window), mEntities(entities), mSprites(sprites), mTextures(textures) {
    // The window is left out because only drawing into it needs one; those methods check it
    // themselves.
    CHECK(mEntities && mSprites && mTextures)
        << "the composite sprite system needs an entity system, sprites and textures";
}

// A new record may lie where a removed one's last copy was left: it starts afresh.
void CompositeSpriteSystem::attach(unsigned handle, unsigned entity) {
    CompositeSpriteData& record = *lookup(handle);
    // The default driver holds InvalidID as its template, which is what makes initialise run for
    // the new record.
    record = CompositeSpriteData{};
    record.id = handle;
    record.entity = entity;
}

void CompositeSpriteSystem::update(Pass pass, double dt) {
    if (pass == PASS_SNAPSHOT) {
        for (unsigned i = 0; i < numObjects; ++i) initialise(objects[i]);
    } else if (pass == PASS_SIMULATE) {
        // This has to precede the walk, which would otherwise follow stale pointers. If 40 sprites
        // were seen last time and 41 are registered now, every record looks its sprites up again.
        if (mSprites->sprites().size() != mSpritesSeen) {
            for (unsigned i = 0; i < numObjects; ++i) forgetShownSprites(objects[i].driver);
            mSpritesSeen = mSprites->sprites().size();
        }
        if (partWalk == PartWalk::Cached) {
            walkCached(objects.get(), numObjects, *mSprites, dt);
            return;
        }
        for (unsigned i = 0; i < numObjects; ++i) {
            CompositeSpriteDriver& d = objects[i].driver;
            CompositeSprite* cs = mSprites->getCompositeSprite(d.compositeSprite);
            // The root starts at offset (0, 0) and its update reaches the other parts. A record
            // without a template is skipped, as its subDrivers may still be empty.
            if (cs) d.subDrivers[d.root].update(*mSprites, dt, d, *cs, 0, 0);
        }
    }
}

// Once per record: later changes of "composite_sprite_id" have no effect.
void CompositeSpriteSystem::initialise(CompositeSpriteData& o) {
    // The template id doubles as the mark that this has run, so repeated snapshots leave modes,
    // times and replacement maps alone.
    if (o.driver.compositeSprite != InvalidID) return;
    Entity& entity = *mEntities->lookup(o.entity);
    // The entity needs this attribute before the record's first snapshot or set operation, and it
    // must name a registered template, or the check below fails.
    o.driver.compositeSprite = entity.attrib<unsigned>(AttReg::sAttReg->composite_sprite_id);
    const CompositeSprite* csprite = mSprites->getCompositeSprite(o.driver.compositeSprite);
    // The conditions as written are the FATAL texts.
    // clang-format off
    CHECK(csprite!=NULL);
    o.driver.type = static_cast<int>(csprite->type);
    CHECK(o.driver.type==CompositeSprite::HumanoidType);
    // clang-format on
    o.driver.subDrivers.assign(HP_COUNT, SubDriver{});
    o.driver.root = HP_LEGS;
    fillWalk(o.driver, *csprite, o.driver.compositeSprite);
    for (int i = 0; i < HP_COUNT; ++i) {
        SubDriver& s = o.driver.subDrivers[i];
        s.mode = modeKey("facr");
        s.playing = true;
        s.part = static_cast<std::int16_t>(i);
        // An optional part the template lacks starts disabled; setNewSpritePart can still switch
        // it on later.
        s.enabled = csprite->children[i].present;
    }
    o.facing = CompositeSpriteData::FacingRight;
}

// Initialising before a set operation writes matters twice: subDrivers is empty until then, and a
// later initialise would overwrite what had been set.
CompositeSpriteData& CompositeSpriteSystem::initialisedRecord(unsigned id) {
    CHECK(has(id));
    CompositeSpriteData& record = *lookup(id);
    initialise(record);
    return record;
}

// Both checks come before the record is touched, so a bad part number neither initialises it nor
// indexes past the seven sub-drivers. The operation name serves only the failure text.
SubDriver& CompositeSpriteSystem::subDriverFor(unsigned id, int part, const char* operation) {
    CHECK(has(id));
    CHECK(part >= 0 && part < HP_COUNT) << operation << " called with part " << part << ", not a part 0..6";
    return initialisedRecord(id).driver.subDrivers[part];
}

void CompositeSpriteSystem::setSpritePartMode(unsigned id, int part, unsigned mode, bool playing,
                                              int frameOffset) {
    SubDriver& s = subDriverFor(id, part, "setSpritePartMode");
    s.mode = mode;
    s.playing = playing;
    s.frame = 0;
    s.time = 0.0;
    s.frameOffset = frameOffset;
    // Without this the cached walk would go on showing the sprite of the previous mode.
    s.shownSprite = nullptr;
}

// Time is stored already scaled, so a new speed affects only what is added later and the animation
// doesn't jump. The sprite shown stays the same, so its cache is kept.
void CompositeSpriteSystem::setSpritePartPlaybackSpeed(unsigned id, int part, double speed) {
    subDriverFor(id, part, "setSpritePartPlaybackSpeed").playbackSpeed = speed;
}

void CompositeSpriteSystem::setSpriteFacingDirection(unsigned id, CompositeSpriteData::FacingDirection dir) {
    // The record must be initialised first, because initialise sets FacingRight and would undo a
    // direction stored earlier.
    initialisedRecord(id).facing = dir;
}

void CompositeSpriteSystem::setNewSpritePart(unsigned id, int part, unsigned spriteMap) {
    SubDriver& s = subDriverFor(id, part, "setNewSpritePart");
    SpriteMap* pSM = mSprites->getSpriteMap(spriteMap);
    // An unknown map stops here, before the part is changed.
    CHECK(pSM);
    s.enabled = true;
    s.newPart = true;
    // Only the pointer is kept, so the map must stay in place until it is unset or replaced. Time
    // and frame carry on from the old map; setSpritePartMode restarts them.
    s.newPartMap = pSM;
    s.shownSprite = nullptr;
}

void CompositeSpriteSystem::unsetNewSpritePart(unsigned id, int part, bool enabled) {
    SubDriver& s = subDriverFor(id, part, "unsetNewSpritePart");
    // The caller chooses, because a part absent from the template has only an empty map to fall
    // back on.
    s.enabled = enabled;
    s.newPart = false;
    s.newPartMap = nullptr;
    s.shownSprite = nullptr;
}

void CompositeSpriteSystem::renderSprite(float sx, float sy, float x, float y, unsigned handle,
                                         bool showPivots) {
    CHECK(mWindow) << "the composite sprite system was made without a window to draw into";
    // The renderer takes the position before the scale, the reverse of this method's order. All
    // four are floats, so a mix-up would still compile.
    renderHumanoidSpriteDriver(*lookup(handle), x, y, sx, sy, *mWindow, *mSprites, *mTextures, showPivots);
}

void CompositeSpriteSystem::renderSprite(SpriteSink& sink, float sx, float sy, float x, float y,
                                         unsigned handle, bool showPivots) {
    // Drawing goes to the sink, so this overload works in a system made without a window.
    renderHumanoidSpriteDriver(*lookup(handle), x, y, sx, sy, sink, *mSprites, *mTextures, showPivots);
}

void CompositeSpriteSystem::debugRenderAll(float scale, float x0, float y0, bool showPivots) {
    CHECK(mWindow) << "the composite sprite system was made without a window to draw into";
    const float step = 24 * scale;
    const float width = static_cast<float>(mWindow->getSize().x);
    float x = x0, y = y0;
    int h = 0;
    for (unsigned i = 0; i < numObjects; ++i) {
        sf::IntRect r = renderHumanoidSpriteDriver(objects[i], x, y, scale, scale, *mWindow, *mSprites,
                                                   *mTextures, showPivots);
        float next = x + step;
        h = std::max(h, r.height);
        // The row ends when another step would cross the right edge. With width 100, scale 1 and
        // x0 0, records stand at 0, 24, 48 and 72; after the last, 96 + 24 exceeds 100. The next
        // row lies lower by the tallest picture of this one.
        if (next + step > width) {
            y += static_cast<float>(h);
            h = 0;
            x = 0;
        } else {
            x = next;
        }
    }
}

}  // namespace zb
