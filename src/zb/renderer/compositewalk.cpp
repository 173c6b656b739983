#include "zb/renderer/compositewalk.h"

#include <algorithm>

#include "zb/logging/log.h"
#include "zb/renderer/spriteframe.h"

namespace zb {

using SubDriver = CompositeSpriteDriver::SubDriver;

namespace {

// The failures on the way through pass 2, out of line so that the way through keeps its
// registers; each logs what the check it stands for would.
[[gnu::cold, gnu::noinline]] void reportNoFrames(const SubDriver& s, const AnimatedSprite& a) {
    LOG_FATAL(log) << "Check failed: count > 0: composite part " << s.part << " shows sprite " << a.id
                   << ", which has no frames";
}

// Moves a playing part's clock on and chooses its frame from the strip's `count` frames.
inline void play(SubDriver& s, const AnimatedSprite& a, int count, double dt) {
    if (!s.playing) return;
    s.time += dt * s.playbackSpeed;
    if (!a.loop && s.time >= a.totalDuration) {
        s.playing = false;
        s.frame = count - 1;
    } else {
        s.frame = frameAt(s.time, a.duration, s.frameOffset, count);
    }
}

// The strip's frame count, which must be positive, and the part's frame brought inside it: a
// replacement map may hold fewer frames than the part stopped on.
inline int fitFrame(SubDriver& s, const AnimatedSprite& a) {
    int count = frameCount(a);
    if (count <= 0) reportNoFrames(s, a);
    s.frame = clampFrame(s.frame, count);
    return count;
}

// Chooses the part's frame and gives its picture's anchor and pivots.
SpritePicture animate(SubDriver& s, const Sprite& sprite, double dt) {
    if (sprite.type == Sprite::Animated) {
        const AnimatedSprite& a = animationOf(sprite);
        play(s, a, fitFrame(s, a), dt);
    }
    SpritePicture picture;
    CHECK(pictureOf(sprite, s.frame, picture))
        << "composite part " << s.part << " has a sprite of unknown kind " << sprite.type;
    return picture;
}

// What a part's picture gives the parts hanging on it.
struct Hook {
    const Pivots* pivots;
    int ax, ay;
};

// animate without building the whole picture of an animated part.
inline Hook hookAfterAnimating(SubDriver& s, double dt) {
    if (!s.shownAnimation) {
        SpritePicture picture = animate(s, *s.shownSprite, dt);
        return {picture.pivots, picture.ax, picture.ay};
    }
    const AnimatedSprite& a = *s.shownAnimation;
    play(s, a, s.shownFrames, dt);
    const AnimatedSprite::Frame& f = a.frames[static_cast<std::size_t>(s.frame)];
    return {&f.pivots, f.ax, f.ay};
}

// Both ways follow the tree without bounds checks, so the tree is checked once, here.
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

// Appends `part` and, depth first, the parts hanging on it, as SubDriver::update visits them.
void appendSteps(CompositeSpriteDriver& d, const CompositeSprite& cs, unsigned id,
                 CompositeSpriteDriver::Step step) {
    bool walked = std::any_of(d.walk.begin(), d.walk.begin() + d.walkLength,
                              [&](const CompositeSpriteDriver::Step& w) { return w.part == step.part; });
    CHECK(!walked) << "composite sprite " << id << " has a broken part tree at part " << int{step.part};
    d.walk[d.walkLength++] = step;
    const CompositeSprite::ChildSprite& self = cs.children[step.part];
    for (int i = 0; i < self.numChildren; ++i) {
        const CompositeSprite::ChildSprite& child = cs.children[self.children[i]];
        appendSteps(d, cs, id, {static_cast<std::int8_t>(child.index), step.part, child.parentPivot});
    }
}

// Looks the part's mode up in its map and keeps the sprite it names.
[[gnu::noinline]] void lookUpSprite(SubDriver& s, const SpriteMap& spriteMap, SpriteManager& sprites) {
    std::uint32_t mode = s.mode;
    // The conditions as written are the FATAL texts.
    // clang-format off
    CHECK(spriteMap.count(mode)>0) << "Bad sprite mode in CompositeSpriteDriver::update";
    const Sprite* subSprite = sprites.getSprite(spriteMap.at(mode));
    CHECK(subSprite!=NULL);
    // clang-format on
    s.shownSprite = subSprite;
    // A sprite whose kind and data disagree is left to animate, which reports it.
    s.shownAnimation =
        subSprite->type == Sprite::Animated ? boost::get<AnimatedSprite>(&subSprite->data) : nullptr;
    // Every pass leaves the frame inside the strip, so it is brought there only when the strip is
    // another one.
    if (s.shownAnimation) s.shownFrames = fitFrame(s, *s.shownAnimation);
}

// Advances one record's parts along its walk.
void walkRecord(CompositeSpriteDriver& d, const CompositeSprite& cs, SpriteManager& sprites, double dt) {
    // Where each part's picture lies, set when the walk comes to the part, before the parts
    // hanging on it read it.
    struct Placed {
        const Pivots* pivots;  // null for a part not reached
        int originX, originY;  // the picture's top-left corner from the root's anchor
    };
    Placed placed[HP_COUNT];
    // Read once: the parts' stores could otherwise be taken for changes of the record.
    const int length = d.walkLength;
    SubDriver* parts = d.subDrivers.data();
    for (int i = 0; i < length; ++i) {
        const CompositeSpriteDriver::Step& step = d.walk[i];
        Placed& self = placed[step.part];
        self.pivots = nullptr;
        SubDriver& s = parts[step.part];
        if (!s.enabled) continue;
        // The root's offset is zero; the others' are those of their parents' pivots.
        int x = 0, y = 0;
        if (step.parent >= 0) {
            const Placed& up = placed[step.parent];
            if (!up.pivots) continue;
            const Pivot& pivot = (*up.pivots)[step.pivot];
            x = pivot.x + up.originX;
            y = pivot.y + up.originY;
        }
        if (!s.shownSprite) lookUpSprite(s, s.spriteMap(cs), sprites);
        Hook hook = hookAfterAnimating(s, dt);
        s.x = x;
        s.y = y;
        self = {hook.pivots, x - hook.ax, y - hook.ay};
    }
}

}  // namespace

void fillWalk(CompositeSpriteDriver& driver, const CompositeSprite& cs, unsigned id) {
    checkTree(cs, id);
    driver.walkLength = 0;
    appendSteps(driver, cs, id, {static_cast<std::int8_t>(driver.root), -1, 0});
}

void forgetShownSprites(CompositeSpriteDriver& driver) {
    for (SubDriver& s : driver.subDrivers) s.shownSprite = nullptr;
}

void walkCached(CompositeSpriteData* records, unsigned count, SpriteManager& sprites, double dt) {
    for (unsigned i = 0; i < count; ++i) {
        CompositeSpriteDriver& d = records[i].driver;
        const CompositeSprite* cs = sprites.getCompositeSprite(d.compositeSprite);
        if (cs) walkRecord(d, *cs, sprites, dt);
    }
}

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

}  // namespace zb
