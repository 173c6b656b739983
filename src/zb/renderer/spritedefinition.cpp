// Builds sprites from "sprite" tables: a copy of an earlier sprite (optionally mirrored), a static
// picture from "frame", or an animated one from "frames" (running x/dx, y/dy) or a "framestrip".
#include <cstdint>
#include <vector>

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/renderer/definitionfields.h"
#include "zb/renderer/definitionloader.h"

namespace zb {

namespace {

const char* const pivotNames[MAX_PIVOTS][2] = {
    {"p0x", "p0y"}, {"p1x", "p1y"}, {"p2x", "p2y"}, {"p3x", "p3y"}};

using Frame = AnimatedSprite::Frame;

// Each takes the frame table under the name that its check text shows.
void checkPivot(const RawTable& frame, int p, const char* field) {
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(frame[pivotNames[p][0]] and frame[pivotNames[p][1]])
        << "sprite." << field << " missing pivots \"" << pivotNames[p][0] << "\" and/or \"" << pivotNames[p][1] << "\"";
    // clang-format on
}

void checkStripPivot(const RawTable& framestrip, int p) {
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(framestrip[pivotNames[p][0]] and framestrip[pivotNames[p][1]])
        << "sprite.framestrip missing pivots \"" << pivotNames[p][0] << "\" and/or \"" << pivotNames[p][1] << "\"";
    // clang-format on
}

// Reads pivots [0, numPivots) of one frame table, whose presence is checked; `field` names the
// table in messages ("frames", "frame", "framestrip").
void readPivots(const DefinitionFields& def, const RawTable& table, int numPivots, Pivots& pivots,
                const char* field) {
    for (int p = 0; p < numPivots; ++p) {
        std::string xLabel = std::string(field) + "." + pivotNames[p][0];
        std::string yLabel = std::string(field) + "." + pivotNames[p][1];
        pivots[p].x = static_cast<std::int16_t>(def.integer(table, pivotNames[p][0], 0, xLabel.c_str()));
        pivots[p].y = static_cast<std::int16_t>(def.integer(table, pivotNames[p][1], 0, yLabel.c_str()));
    }
}

void readFramePivots(const DefinitionFields& def, const RawTable& frame, int numPivots, Pivots& pivots,
                     const char* field) {
    for (int p = 0; p < numPivots; ++p) checkPivot(frame, p, field);
    readPivots(def, frame, numPivots, pivots, field);
}

// An explicit coordinate ("x") becomes the running value; a delta ("dx") counts from the running
// value without moving it; neither gives 0. The sum is taken wide, so a huge delta keeps its low
// bits like every other pixel value instead of overflowing.
int runningCoordinate(const DefinitionFields& def, const RawTable& frame, const char* key,
                      const char* deltaKey, int& last) {
    std::string label = std::string("frames.") + key;
    std::string deltaLabel = std::string("frames.") + deltaKey;
    if (def.field(frame, key, label.c_str())) return last = def.integer(frame, key, 0, label.c_str());
    if (def.field(frame, deltaKey, deltaLabel.c_str()))
        return static_cast<std::int16_t>(static_cast<std::int64_t>(last) +
                                         def.integer(frame, deltaKey, 0, deltaLabel.c_str()));
    return 0;
}

void checkFrameCount(const DefinitionFields& def, long count) {
    if (count > MAX_FRAMES)
        LOG_FATAL(log) << "Sprite \"" << def.name << "\" has more than " << MAX_FRAMES << " frames";
}

// Frames in table traversal order, which for a list is list order.
std::vector<Frame> readFrameList(const DefinitionFields& def, const luabind::object& frames,
                                 const AnimatedSprite& s) {
    std::vector<Frame> out;
    int lastX = 0, lastY = 0;
    for (luabind::raw_iterator it(frames), end; it != end; ++it) {
        luabind::object frame = *it;
        // The condition as written is the FATAL text.
        // clang-format off
        CHECK(luabind::type(frame)==LUA_TTABLE) << "sprite.frames should be a list of lists";
        // clang-format on
        checkFrameCount(def, static_cast<long>(out.size()) + 1);
        Frame f;
        f.x = static_cast<std::int16_t>(runningCoordinate(def, frame, "x", "dx", lastX));
        f.y = static_cast<std::int16_t>(runningCoordinate(def, frame, "y", "dy", lastY));
        f.ax = static_cast<std::int16_t>(def.integer(frame, "ax", (s.width - 1) / 2, "frames.ax"));
        f.ay = static_cast<std::int16_t>(def.integer(frame, "ay", s.height - 1, "frames.ay"));
        readFramePivots(def, frame, s.numPivots, f.pivots, "frames");
        out.push_back(f);
    }
    return out;
}

std::vector<Frame> readFrameStrip(const DefinitionFields& def, const RawTable& o, const AnimatedSprite& s) {
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(o["framestrip"])==LUA_TTABLE) << "sprite.framestrip should be a list";
    // clang-format on
    RawTable framestrip = o["framestrip"];
    CHECK(framestrip["num"]) << "sprite.framestrip should have a \"num\" field";
    int num = def.integer(framestrip, "num", 0, "framestrip.num");
    checkFrameCount(def, num);
    Frame f;
    f.x = static_cast<std::int16_t>(def.integer(framestrip, "x", 0, "framestrip.x"));
    f.y = static_cast<std::int16_t>(def.integer(framestrip, "y", 0, "framestrip.y"));
    f.ax = static_cast<std::int16_t>(def.integer(framestrip, "ax", (s.width - 1) / 2, "framestrip.ax"));
    f.ay = static_cast<std::int16_t>(def.integer(framestrip, "ay", s.height - 1, "framestrip.ay"));
    bool vertical = def.boolean(framestrip, "vertical", false, "framestrip.vertical");
    std::vector<Frame> out;
    for (int i = 0; i < num; ++i) {
        for (int p = 0; p < s.numPivots; ++p) checkStripPivot(framestrip, p);
        readPivots(def, framestrip, s.numPivots, f.pivots, "framestrip");
        out.push_back(f);
        if (vertical)
            f.y = static_cast<std::int16_t>(f.y + s.height);
        else
            f.x = static_cast<std::int16_t>(f.x + s.width);
    }
    return out;
}

// Mirrors anchors and pivots across width - 1; sheet positions stay.
template <typename Picture>
void mirrorPicture(Picture& picture, std::int16_t width, int numPivots) {
    picture.ax = static_cast<std::int16_t>((width - 1) - picture.ax);
    for (int p = 0; p < numPivots; ++p)
        picture.pivots[p].x = static_cast<std::int16_t>((width - 1) - picture.pivots[p].x);
}

void mirror(Sprite& sprite) {
    if (sprite.type == Sprite::Animated) {
        auto& a = boost::get<AnimatedSprite>(sprite.data);
        for (Frame& f : a.frames) mirrorPicture(f, a.width, a.numPivots);
    } else {
        auto& s = boost::get<StaticSprite>(sprite.data);
        mirrorPicture(s, s.width, s.numPivots);
    }
    sprite.flip ^= Sprite::FLIP_X;
}

void setOwnId(Sprite& sprite, unsigned id) {
    if (sprite.type == Sprite::Animated)
        boost::get<AnimatedSprite>(sprite.data).id = id;
    else
        boost::get<StaticSprite>(sprite.data).id = id;
}

unsigned registerSprite(SpriteManager& sprites, const std::string& name, const Sprite& sprite) {
    unsigned id = sprites.addSprite(name, sprite);
    setOwnId(*sprites.getSprite(id), id);
    return id;
}

void copySprite(SpriteManager& sprites, const DefinitionFields& def, const RawTable& o) {
    unsigned csid = sprites.getSpriteId(def.string(o, "copy_sprite"));
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(csid!=InvalidID) << "sprite specified invalid copy_sprite";
    // clang-format on
    Sprite copy = *sprites.getSprite(csid);
    Sprite& registered = *sprites.getSprite(registerSprite(sprites, def.name, copy));
    luabind::object transform = def.field(o, "transform");
    if (transform) {
        def.expectType(transform, LUA_TNUMBER, "transform");
        if (luabind::object_cast<double>(transform) == 1) mirror(registered);
    }
}

void createAnimatedSprite(SpriteManager& sprites, const DefinitionFields& def, const RawTable& o,
                          std::uint32_t texture, std::int16_t width, std::int16_t height,
                          std::int8_t numPivots) {
    checkField("sprite", o, "duration");
    AnimatedSprite a;
    a.texture = texture;
    a.width = width;
    a.height = height;
    a.duration = def.number(o, "duration", 0);
    a.loop = def.boolean(o, "loop", false);
    a.numPivots = numPivots;
    luabind::object frames = def.field(o, "frames");
    if (frames && luabind::type(frames) == LUA_TTABLE)
        a.frames = readFrameList(def, frames, a);
    else if (def.field(o, "framestrip"))
        a.frames = readFrameStrip(def, o, a);
    else
        LOG_FATAL(log) << "Sprite is animated but has no \"frames\" or \"framestrip\"";
    a.numFrames = static_cast<std::int8_t>(a.frames.size());
    a.totalDuration = a.numFrames * a.duration;
    Sprite sprite;
    sprite.type = Sprite::Animated;
    sprite.data = a;
    registerSprite(sprites, def.name, sprite);
}

void createStaticSprite(SpriteManager& sprites, const DefinitionFields& def, const RawTable& o,
                        std::uint32_t texture, std::int16_t width, std::int16_t height,
                        std::int8_t numPivots) {
    checkField("sprite", o, "frame");
    luabind::object frame = o["frame"];
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(frame)==LUA_TTABLE) << "sprite.frame should be a list";
    // clang-format on
    StaticSprite s;
    s.texture = texture;
    s.width = width;
    s.height = height;
    s.x = static_cast<std::int16_t>(def.integer(frame, "x", 0, "frame.x"));
    s.y = static_cast<std::int16_t>(def.integer(frame, "y", 0, "frame.y"));
    s.ax = static_cast<std::int16_t>(def.integer(frame, "ax", static_cast<int>(width * 0.5), "frame.ax"));
    s.ay = static_cast<std::int16_t>(def.integer(frame, "ay", height, "frame.ay"));
    s.numPivots = numPivots;
    readFramePivots(def, frame, numPivots, s.pivots, "frame");
    Sprite sprite;
    sprite.data = s;
    registerSprite(sprites, def.name, sprite);
}

// Checked as the script wrote it: narrowed first, 256 would pass as 0 and -3 as no pivots.
std::int8_t pivotCount(const DefinitionFields& def, const RawTable& o) {
    luabind::object value = def.field(o, "pivots");
    if (!value) return 0;
    def.expectType(value, LUA_TNUMBER, "pivots");
    double count = luabind::object_cast<double>(value);
    if (count > MAX_PIVOTS) LOG_FATAL(log) << "Sprite has more than " << MAX_PIVOTS << " pivots";
    if (!(count >= 0))
        LOG_FATAL(log) << "Sprite \"" << def.name << "\" field \"pivots\" should be a count from 0 to "
                       << MAX_PIVOTS;
    return static_cast<std::int8_t>(count);
}

}  // namespace

void createCoreSprite(SpriteManager& sprites, const boost::filesystem::path&, const luabind::object& table) {
    if (luabind::type(table) != LUA_TTABLE) {
        LOG_INFO(log) << "\"sprite\" function called with incorrect parameter";
        return;
    }
    RawTable o = table;
    checkField("sprite", o, "name");
    DefinitionFields def{"sprite", ""};
    def.name = def.string(o, "name");
    LOG_INFO(log) << "Loading core sprite: " << def.name;
    if (def.field(o, "copy_sprite")) return copySprite(sprites, def, o);

    checkField("sprite", o, "sprite_sheet");
    checkField("sprite", o, "width");
    checkField("sprite", o, "height");
    def.boolean(o, "orientable", false);
    std::uint32_t texture = sprites.sheetTexture(def.string(o, "sprite_sheet"));
    auto width = static_cast<std::int16_t>(def.integer(o, "width", 0));
    auto height = static_cast<std::int16_t>(def.integer(o, "height", 0));
    std::int8_t numPivots = pivotCount(def, o);
    if (def.boolean(o, "animated", false))
        createAnimatedSprite(sprites, def, o, texture, width, height, numPivots);
    else
        createStaticSprite(sprites, def, o, texture, width, height, numPivots);
}

}  // namespace zb
