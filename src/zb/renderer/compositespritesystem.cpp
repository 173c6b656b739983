#include "zb/renderer/compositespritesystem.h"

#include <algorithm>

#include "zb/logging/log.h"
#include "zb/renderer/humanoidrenderer.h"
#include "zb/renderer/spriteframe.h"
#include "zb/system/attreg.h"

namespace zb {

using SubDriver = CompositeSpriteDriver::SubDriver;

namespace {

// Chooses the part's frame and gives its picture's anchor and pivots.
SpritePicture animate(SubDriver& s, const Sprite& sprite, double dt) {
    SpritePicture picture;
    if (sprite.type == Sprite::Animated) {
        const AnimatedSprite& a = animationOf(sprite);
        int count = frameCount(a);
        CHECK(count > 0) << "composite part " << s.part << " shows sprite " << a.id
                         << ", which has no frames";
        // A replacement map may hold fewer frames than the part stopped on.
        s.frame = clampFrame(s.frame, count);
        if (s.playing) {
            s.time += dt * s.playbackSpeed;
            if (!a.loop && s.time >= a.totalDuration) {
                s.playing = false;
                s.frame = count - 1;
            } else {
                s.frame = frameAt(s.time, a.duration, s.frameOffset, count);
            }
        }
    }
    CHECK(pictureOf(sprite, s.frame, picture))
        << "composite part " << s.part << " has a sprite of unknown kind " << sprite.type;
    return picture;
}

// Pass 2 follows the tree without bounds checks, so the tree is checked once, here.
void checkTree(const CompositeSprite& cs, unsigned id) {
    CHECK(cs.children.size() == HP_COUNT) << "composite sprite " << id << " has " << cs.children.size()
                                          << " parts, a humanoid has " << HP_COUNT;
    for (const CompositeSprite::ChildSprite& c : cs.children) {
        bool linked = c.index >= 0 && c.index < HP_COUNT && c.parentPivot < MAX_PIVOTS &&
                      c.numChildren >= 0 && c.numChildren <= CompositeSprite::MAX_CHILDREN;
        for (int i = 0; linked && i < c.numChildren; ++i) {
            int k = c.children[i];
            linked = k >= 0 && k < HP_COUNT && cs.children[k].parentPivot >= 0;
        }
        CHECK(linked) << "composite sprite " << id << " has a broken part tree at part " << c.index;
    }
}

}  // namespace

const SpriteMap& SubDriver::spriteMap(const CompositeSprite& cs) const {
    return newPart && newPartMap ? *newPartMap : cs.children[part].modes;
}

void SubDriver::update(SpriteManager& sprites, double dt, CompositeSpriteDriver& driver, CompositeSprite& cs,
                       int px, int py) {
    if (!enabled) return;
    const SpriteMap& spriteMap = this->spriteMap(cs);
    // The conditions as written are the FATAL texts.
    // clang-format off
    CHECK(spriteMap.count(mode)>0) << "Bad sprite mode in CompositeSpriteDriver::update";
    const Sprite* subSprite = sprites.getSprite(spriteMap.at(mode));
    CHECK(subSprite!=NULL);
    // clang-format on
    SpritePicture picture = animate(*this, *subSprite, dt);
    x = part == driver.root ? 0 : px;
    y = part == driver.root ? 0 : py;
    const CompositeSprite::ChildSprite& self = cs.children[part];
    for (int i = 0; i < self.numChildren; ++i) {
        const CompositeSprite::ChildSprite& child = cs.children[self.children[i]];
        const Pivot& pivot = (*picture.pivots)[child.parentPivot];
        driver.subDrivers[child.index].update(sprites, dt, driver, cs, pivot.x - picture.ax + x,
                                              pivot.y - picture.ay + y);
    }
}

CompositeSpriteSystem::CompositeSpriteSystem(sf::RenderTarget* window, EntitySystem* entities,
                                             SpriteManager* sprites, ResourceManager<sf::Texture>* textures)
    : mWindow(window), mEntities(entities), mSprites(sprites), mTextures(textures) {
    CHECK(mEntities && mSprites && mTextures)
        << "the composite sprite system needs an entity system, sprites and textures";
}

void CompositeSpriteSystem::attach(unsigned handle, unsigned entity) { lookup(handle)->entity = entity; }

void CompositeSpriteSystem::update(Pass pass, double dt) {
    if (pass == PASS_SNAPSHOT) {
        for (unsigned i = 0; i < numObjects; ++i) initialise(objects[i]);
    } else if (pass == PASS_SIMULATE) {
        for (unsigned i = 0; i < numObjects; ++i) {
            CompositeSpriteDriver& d = objects[i].driver;
            CompositeSprite* cs = mSprites->getCompositeSprite(d.compositeSprite);
            if (cs) d.subDrivers[d.root].update(*mSprites, dt, d, *cs, 0, 0);
        }
    }
}

// Once per record: later changes of "composite_sprite_id" have no effect.
void CompositeSpriteSystem::initialise(CompositeSpriteData& o) {
    if (o.driver.compositeSprite != InvalidID) return;
    Entity& entity = *mEntities->lookup(o.entity);
    o.driver.compositeSprite = entity.attrib<unsigned>(AttReg::sAttReg->composite_sprite_id);
    const CompositeSprite* csprite = mSprites->getCompositeSprite(o.driver.compositeSprite);
    // The conditions as written are the FATAL texts.
    // clang-format off
    CHECK(csprite!=NULL);
    o.driver.type = static_cast<int>(csprite->type);
    CHECK(o.driver.type==CompositeSprite::HumanoidType);
    // clang-format on
    checkTree(*csprite, o.driver.compositeSprite);
    o.driver.subDrivers.assign(HP_COUNT, SubDriver{});
    o.driver.root = HP_LEGS;
    for (int i = 0; i < HP_COUNT; ++i) {
        SubDriver& s = o.driver.subDrivers[i];
        s.mode = modeKey("facr");
        s.playing = true;
        s.part = static_cast<std::int16_t>(i);
        s.enabled = csprite->children[i].present;
    }
    o.facing = CompositeSpriteData::FacingRight;
}

CompositeSpriteData& CompositeSpriteSystem::initialisedRecord(unsigned id) {
    CHECK(has(id));
    CompositeSpriteData& record = *lookup(id);
    initialise(record);
    return record;
}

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
}

void CompositeSpriteSystem::setSpritePartPlaybackSpeed(unsigned id, int part, double speed) {
    subDriverFor(id, part, "setSpritePartPlaybackSpeed").playbackSpeed = speed;
}

void CompositeSpriteSystem::setSpriteFacingDirection(unsigned id, CompositeSpriteData::FacingDirection dir) {
    initialisedRecord(id).facing = dir;
}

void CompositeSpriteSystem::setNewSpritePart(unsigned id, int part, unsigned spriteMap) {
    SubDriver& s = subDriverFor(id, part, "setNewSpritePart");
    SpriteMap* pSM = mSprites->getSpriteMap(spriteMap);
    CHECK(pSM);
    s.enabled = true;
    s.newPart = true;
    s.newPartMap = pSM;
}

void CompositeSpriteSystem::unsetNewSpritePart(unsigned id, int part, bool enabled) {
    SubDriver& s = subDriverFor(id, part, "unsetNewSpritePart");
    s.enabled = enabled;
    s.newPart = false;
    s.newPartMap = nullptr;
}

void CompositeSpriteSystem::renderSprite(float sx, float sy, float x, float y, unsigned handle,
                                         bool showPivots) {
    CHECK(mWindow) << "the composite sprite system was made without a window to draw into";
    renderHumanoidSpriteDriver(*lookup(handle), x, y, sx, sy, *mWindow, *mSprites, *mTextures, showPivots);
}

void CompositeSpriteSystem::renderSprite(SpriteSink& sink, float sx, float sy, float x, float y,
                                         unsigned handle, bool showPivots) {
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
