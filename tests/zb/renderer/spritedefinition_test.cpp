/*
 * Feeds small Lua scripts to the definition loader and compares what comes out with written text.
 * A good script's sprite is turned into one line and matched against its table row; a bad script
 * runs in a child process, which must end with exit code 1 and the row's fatal line. Each row gets
 * its own script root and a fresh load, so sprite ids and texture numbers start from 0 again. The
 * remaining test follows one longer script through ids, shared sheets and log lines, then calls
 * the loader's functions directly with values that are not tables.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "definitions.h"
#include "zb/renderer/definitionloader.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zb::InvalidID;
using zbtest::ScriptRoot;

// A sprite whose sheet was refused has InvalidID as its texture; the word keeps the sentinel's
// number out of the expected lines.
std::string texture(std::uint32_t id) { return id == InvalidID ? "none" : std::to_string(id); }

// The count is passed in because an animated sprite keeps it once for all its frames. Pivots past
// the count are not printed, and a count of 0 adds nothing, not even a space, so such a line ends
// at the anchor.
void describePivots(std::ostream& out, const zb::Pivots& pivots, int numPivots) {
    for (int p = 0; p < numPivots; ++p) out << " p" << p << "(" << pivots[p].x << "," << pivots[p].y << ")";
}

// The whole loaded sprite as one line, so a table row shows every field it expects.
std::string describe(const zb::Sprite& sprite) {
    std::ostringstream out;
    // The type field and the variant in data have to agree: boost::get by reference throws bad_get
    // when data holds the other kind, so a mismatch fails the test instead of printing wrong
    // fields.
    if (sprite.type == zb::Sprite::Static) {
        const auto& s = boost::get<zb::StaticSprite>(sprite.data);
        out << "static #" << s.id << " tex " << texture(s.texture) << " at (" << s.x << "," << s.y << ") "
            << s.width << "x" << s.height << " anchor (" << s.ax << "," << s.ay << ")";
        describePivots(out, s.pivots, s.numPivots);
    } else {
        const auto& a = boost::get<zb::AnimatedSprite>(sprite.data);
        // The two counts are cast to int because a count held in a character-sized type would
        // stream as a character, not as digits. Times print with at most six significant digits,
        // so four frames of 0.1 s read as 0.4 whatever the rounding beyond that.
        out << "animated #" << a.id << " tex " << texture(a.texture) << " " << a.width << "x" << a.height
            << " " << a.duration << "s total " << a.totalDuration << "s" << (a.loop ? " loop" : "")
            << " pivots " << int(a.numPivots) << " frames " << int(a.numFrames) << ":";
        // Walks the stored frames and not numFrames, which is printed on its own above, so a count
        // that disagrees with the list shows up in the text. With no frames the line ends at the
        // colon.
        for (const auto& f : a.frames) {
            out << " [(" << f.x << "," << f.y << ") anchor (" << f.ax << "," << f.ay << ")";
            describePivots(out, f.pivots, a.numPivots);
            out << "]";
        }
    }
    // Printed only when it is not 0. A copy with transform 1 sets it and moves each x to width - 1
    // - x: at width 10 an anchor of 2 becomes 7 and a pivot of 3 becomes 6. Mirroring that copy
    // gives 9 - 7 = 2 again and clears the flip, so the twice mirrored row ends without this word.
    if (sprite.flip) out << " flip " << sprite.flip;
    return out.str();
}

struct GoodSprite {
    const char* what;
    const char* script;
    const char* name;      // the sprite to look at: the last one registered under this name
    // Null where the row asks only that the sprite loads, as the one with 127 frames does.
    const char* expected;  // describe() of it
};

// The default anchor depends on the kind: 32 x 32 gives (16,32) for a static sprite but (15,31)
// for an animated one. A dx is added to the last explicit x and does not move that base, so dx=16
// and then dx=32 after x=0 give 16 and 32, not 48; after x=64, y=8 the step dx=1, dy=2 gives
// (65,10). Strip frame k lies k widths to the right, or k heights down when vertical: from y=64 at
// height 16 that is 64, 80, 96, 112. The total time is frames times duration, 7 x 0.25 = 1.75.
const GoodSprite GOOD_SPRITES[] = {
    {"static defaults anchor at the bottom centre",
     R"(sprite{name="s", sprite_sheet="s.png", width=32, height=32, frame={}})", "s",
     "static #0 tex 0 at (0,0) 32x32 anchor (16,32)"},
    {"static odd width truncates the anchor",
     R"(sprite{name="s", sprite_sheet="s.png", width=15, height=9, frame={}})", "s",
     "static #0 tex 0 at (0,0) 15x9 anchor (7,9)"},
    {"static with every field and four pivots",
     R"(sprite{name="s", sprite_sheet="s.png", width=8, height=12, pivots=4,
               frame={x=16, y=24, ax=3, ay=-1, p0x=0, p0y=1, p1x=2, p1y=3, p2x=4, p2y=5, p3x=6, p3y=7}})",
     "s", "static #0 tex 0 at (16,24) 8x12 anchor (3,-1) p0(0,1) p1(2,3) p2(4,5) p3(6,7)"},
    {"orientable is read and ignored",
     R"(sprite{name="s", sprite_sheet="s.png", width=4, height=4, orientable=true, frame={}}
        sprite{name="t", sprite_sheet="s.png", width=4, height=4, orientable=false, frame={}})",
     "t", "static #1 tex 0 at (0,0) 4x4 anchor (2,4)"},
    {"animated frames: dx counts from the last explicit x, none gives 0",
     R"(sprite{name="a", sprite_sheet="s.png", width=32, height=32, animated=true, duration=0.25,
               frames={{x=0,y=0}, {dx=16}, {dx=32}, {x=64, y=8}, {dx=1, dy=2}, {}, {ax=1, ay=2}}})",
     "a",
     "animated #0 tex 0 32x32 0.25s total 1.75s pivots 0 frames 7: [(0,0) anchor (15,31)] [(16,0) anchor "
     "(15,31)] "
     "[(32,0) anchor (15,31)] [(64,8) anchor (15,31)] [(65,10) anchor (15,31)] [(0,0) anchor (15,31)] "
     "[(0,0) anchor (1,2)]"},
    {"animated frames with pivots and loop",
     R"(sprite{name="a", sprite_sheet="s.png", width=16, height=8, animated=true, duration=0.5, loop=true, pivots=1,
               frames={{x=2, p0x=1, p0y=2}, {dx=3, p0x=-4, p0y=5}}})",
     "a",
     "animated #0 tex 0 16x8 0.5s total 1s loop pivots 1 frames 2: [(2,0) anchor (7,7) p0(1,2)] "
     "[(5,0) anchor (7,7) p0(-4,5)]"},
    {"strip across",
     R"(sprite{name="a", sprite_sheet="s.png", width=16, height=16, animated=true, duration=0.1,
               framestrip={num=4, x=0, y=64}})",
     "a",
     "animated #0 tex 0 16x16 0.1s total 0.4s pivots 0 frames 4: [(0,64) anchor (7,15)] [(16,64) anchor "
     "(7,15)] "
     "[(32,64) anchor (7,15)] [(48,64) anchor (7,15)]"},
    {"strip down with anchors and the same pivots in every frame",
     R"(sprite{name="a", sprite_sheet="s.png", width=16, height=16, animated=true, duration=1, pivots=2,
               framestrip={num=4, y=64, vertical=true, ax=2, ay=3, p0x=1, p0y=1, p1x=9, p1y=8}})",
     "a",
     "animated #0 tex 0 16x16 1s total 4s pivots 2 frames 4: [(0,64) anchor (2,3) p0(1,1) p1(9,8)] "
     "[(0,80) anchor (2,3) p0(1,1) p1(9,8)] [(0,96) anchor (2,3) p0(1,1) p1(9,8)] "
     "[(0,112) anchor (2,3) p0(1,1) p1(9,8)]"},
    {"strip of no frames",
     R"(sprite{name="a", sprite_sheet="s.png", width=16, height=16, animated=true, duration=0.1,
               framestrip={num=0}})",
     "a", "animated #0 tex 0 16x16 0.1s total 0s pivots 0 frames 0:"},
    {"frames that are not a table fall through to the strip",
     R"(sprite{name="a", sprite_sheet="s.png", width=2, height=2, animated=true, duration=1, frames=5,
               framestrip={num=1}})",
     "a", "animated #0 tex 0 2x2 1s total 1s pivots 0 frames 1: [(0,0) anchor (0,1)]"},
    {"127 frames fit",
     R"(sprite{name="a", sprite_sheet="s.png", width=1, height=1, animated=true, duration=1,
               framestrip={num=127, vertical=true}})",
     "a", nullptr},
    {"copy without transform keeps everything but the id",
     R"(sprite{name="s", sprite_sheet="s.png", width=10, height=6, pivots=1, frame={x=1, ax=2, p0x=3, p0y=4}}
        sprite{name="c", copy_sprite="s", transform=0, width=99})",
     "c", "static #1 tex 0 at (1,0) 10x6 anchor (2,6) p0(3,4)"},
    {"copy with transform 1 mirrors anchors and pivots across width - 1",
     R"(sprite{name="s", sprite_sheet="s.png", width=10, height=6, pivots=2,
               frame={x=1, ax=2, p0x=3, p0y=4, p1x=0, p1y=0}}
        sprite{name="c", copy_sprite="s", transform=1})",
     "c", "static #1 tex 0 at (1,0) 10x6 anchor (7,6) p0(6,4) p1(9,0) flip 1"},
    {"mirroring the mirrored copy restores it",
     R"(sprite{name="s", sprite_sheet="s.png", width=10, height=6, pivots=1, frame={x=1, ax=2, p0x=3, p0y=4}}
        sprite{name="c", copy_sprite="s", transform=1}
        sprite{name="cc", copy_sprite="c", transform=1})",
     "cc", "static #2 tex 0 at (1,0) 10x6 anchor (2,6) p0(3,4)"},
    {"copy of an animated sprite mirrors every frame",
     R"(sprite{name="a", sprite_sheet="s.png", width=8, height=8, animated=true, duration=1, pivots=1,
               frames={{x=0, ax=0, p0x=1, p0y=1}, {x=8, p0x=7, p0y=2}}}
        sprite{name="c", copy_sprite="a", transform=1})",
     "c",
     "animated #1 tex 0 8x8 1s total 2s pivots 1 frames 2: [(0,0) anchor (7,7) p0(6,1)] "
     "[(8,0) anchor (4,7) p0(0,2)] flip 1"},
    {"a name registered twice finds the newer",
     R"(sprite{name="s", sprite_sheet="s.png", width=1, height=1, frame={}}
        sprite{name="s", sprite_sheet="s.png", width=2, height=2, frame={}})",
     "s", "static #1 tex 0 at (0,0) 2x2 anchor (1,2)"},
    {"sprites share a sheet; another sheet gets the next texture",
     R"(sprite{name="s", sprite_sheet="s.png", width=1, height=1, frame={}}
        sprite{name="t", sprite_sheet="t.png", width=1, height=1, frame={}}
        sprite{name="u", sprite_sheet="s.png", width=1, height=1, frame={}})",
     "t", "static #1 tex 1 at (0,0) 1x1 anchor (0,1)"},
    {"a sheet that is not .png draws the null texture",
     R"(sprite{name="s", sprite_sheet="s.PNG", width=1, height=1, frame={}})", "s",
     "static #0 tex none at (0,0) 1x1 anchor (0,1)"},
};

TEST(SpriteDefinitions, EachGoodDefinitionGivesItsModel) {
    for (const GoodSprite& row : GOOD_SPRITES) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // For the row with two sheets, where t.png gets texture 1 because a sprite named s.png
        // first.
        root.png("res/t.png", 4, 4, sf::Color::Red);
        auto d = zbtest::loadDefinitions(root, row.script);
        unsigned id = d.sprites->getSpriteId(row.name);
        // These two stop the test before a null sprite could be dereferenced below. A failed
        // ASSERT ends the whole table, so the rows after it are not run; a wrong description only
        // marks its own row and goes on.
        ASSERT_NE(id, InvalidID);
        ASSERT_NE(d.sprites->getSprite(id), nullptr);
        if (row.expected) {
            EXPECT_EQ(describe(*d.sprites->getSprite(id)), row.expected);
        }
    }
}

TEST(SpriteDefinitions, IdsFollowBuildOrderAndSheetsLoadOnce) {
    ScriptRoot root;
    zbtest::LogCapture log;
    auto d = zbtest::loadDefinitions(root, R"(
        sprite{name="a", sprite_sheet="s.png", width=1, height=1, frame={}}
        sprite_map{name="m", modes={}}
        sprite{name="b", sprite_sheet="s.png", width=1, height=1, frame={}}
        sprite{name="x", sprite_sheet="x.bmp", width=1, height=1, frame={}}
        sprite{name="y", sprite_sheet="x.bmp", width=1, height=1, frame={}})");
    // Only sprites use up these ids: the map defined between a and b takes none, so b is 1, and x
    // and y follow as 2 and 3. A sprite with a refused sheet still gets its id.
    EXPECT_EQ(d.sprites->getSpriteId("a"), 0u);
    EXPECT_EQ(d.sprites->getSpriteId("b"), 1u);
    EXPECT_EQ(d.sprites->getSpriteId("y"), 3u);
    EXPECT_EQ(d.sprites->getSpriteId("missing"), InvalidID);
    // With ids 0 to 3 in use, 4 is the first one past the end.
    EXPECT_EQ(d.sprites->getSprite(4), nullptr);
    EXPECT_EQ(d.sprites->getSprite(InvalidID), nullptr);
    // a and b share one texture, and the refused x.bmp adds none.
    EXPECT_EQ(d.textures->getAllResources().size(), 1u) << "s.png once";
    std::string unacceptable = "Image \"" + (root.res() / "x.bmp").string() + "\" in unacceptable format";
    std::string text = log.text();
    std::size_t count = 0;
    // Counts the places where the message occurs; starting the next search at at + 1 keeps it from
    // finding the same place again.
    for (auto at = text.find(unacceptable); at != std::string::npos; at = text.find(unacceptable, at + 1))
        ++count;
    // A refused sheet is not remembered as s.png is, so x and y each ask for it and each log the
    // refusal.
    EXPECT_EQ(count, 2u) << text;
    EXPECT_TRUE(log.hasLine("INFO", "Loading core sprite: b"));

    // Scripts cannot get a value that is not a table past the Lua host; a direct call can.
    zb::createCoreSprite(*d.sprites, "", luabind::object(d.specs->getLuaState(), 5));
    // A plain Lua string here, although the script's map has the same name.
    zb::createCoreSpriteMap(*d.sprites, "", luabind::object(d.specs->getLuaState(), "m"));
    zb::createCoreSpriteTemplate(*d.sprites, "", luabind::object(d.specs->getLuaState(), true));
    EXPECT_TRUE(log.hasLine("INFO", "\"sprite\" function called with incorrect parameter"));
    // The totals are still those of the script: four sprites, one map and no composite, so the
    // three direct calls logged or returned without adding anything.
    EXPECT_EQ(d.sprites->sprites().size(), 4u);
    EXPECT_EQ(d.sprites->spriteMaps().size(), 1u);
    EXPECT_EQ(d.sprites->compositeSprites().size(), 0u);
}

struct BadDefinition {
    const char* what;
    const char* script;
    // Where a check failed, the message carries the text of the loader's own condition, such as
    // csid!=InvalidID, so rewording that condition changes the expected line too. Type errors name
    // the field with its path, as in frame.x or framestrip.p0y.
    std::string fatal;  // "$res" stands for the resource root
};

std::string withRes(std::string text, const ScriptRoot& root) {
    // The root differs from row to row, so its path can only be filled in at run time. Only the
    // first marker is replaced, 4 being its length, and text without one comes back unchanged. The
    // parameter is a copy, so the table row keeps its marker.
    auto at = text.find("$res");
    if (at != std::string::npos) text.replace(at, 4, root.res().string());
    return text;
}

// Macros are not expanded inside a raw string, so the rows close the literal, name SHEET and open
// another; the compiler joins the neighbouring pieces into one script. The trailing comma and
// space let the next field follow directly.
#define SHEET R"(sprite_sheet="s.png", )"
// Several rows rest on Lua's rules. Only nil and false count as absent, so height=false is a
// missing field while p0x=0 is present. The count 2^32+2 has to be compared whole: cut to 32 bits
// it would be 2 and pass. 0/0 is neither below 0 nor above 4, so comparing with those two limits
// alone would not refuse it. Lua can convert the string "8" to a number, yet the loader insists on
// the type itself. The frame limit is tried on both sides: 127 loads in the good table, 128 ends
// here.
const BadDefinition BAD_SPRITES[] = {
    {"no sheet", R"(sprite{name="s", width=1, height=1, frame={}})",
     "Check failed: o[field]: sprite expected \"sprite_sheet\" field"},
    {"no width", R"(sprite{name="s", )" SHEET R"(height=1, frame={}})",
     "Check failed: o[field]: sprite expected \"width\" field"},
    {"false height", R"(sprite{name="s", )" SHEET R"(width=1, height=false, frame={}})",
     "Check failed: o[field]: sprite expected \"height\" field"},
    {"animated without duration",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, frames={}})",
     "Check failed: o[field]: sprite expected \"duration\" field"},
    {"static without frame", R"(sprite{name="s", )" SHEET R"(width=1, height=1})",
     "Check failed: o[field]: sprite expected \"frame\" field"},
    {"copy of an unknown sprite", R"(sprite{name="c", copy_sprite="s"})",
     "Check failed: csid!=InvalidID: sprite specified invalid copy_sprite"},
    {"copy of a sprite defined later",
     R"(sprite{name="c", copy_sprite="s"} sprite{name="s", )" SHEET R"(width=1, height=1, frame={}})",
     "Check failed: csid!=InvalidID: sprite specified invalid copy_sprite"},
    {"five pivots", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=5, frame={}})",
     "Sprite has more than 4 pivots"},
    // Checked before it is narrowed to 8 bits, where 256 would be 0 and -3 no pivots.
    {"256 pivots", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=256, frame={}})",
     "Sprite has more than 4 pivots"},
    {"2^32 + 2 pivots", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=2^32+2, frame={}})",
     "Sprite has more than 4 pivots"},
    {"-3 pivots", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=-3, frame={}})",
     "Sprite \"s\" field \"pivots\" should be a count from 0 to 4"},
    {"a pivot count that is not a number",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=0/0, frame={}})",
     "Sprite \"s\" field \"pivots\" should be a count from 0 to 4"},
    {"pivots that is a string", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots="2", frame={}})",
     "sprite \"s\" field \"pivots\" should be a number, not a string"},
    {"a frame that is not a table",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, frames={{}, 3}})",
     "Check failed: luabind::type(frame)==LUA_TTABLE: sprite.frames should be a list of lists"},
    {"a frame without its second pivot's y",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, pivots=2,
                   frames={{p0x=0, p0y=0, p1x=1}}})",
     "Check failed: frame[pivotNames[p][0]] and frame[pivotNames[p][1]]: sprite.frames missing pivots "
     "\"p1x\" "
     "and/or \"p1y\""},
    {"a strip that is not a table",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, framestrip="row"})",
     "Check failed: luabind::type(o[\"framestrip\"])==LUA_TTABLE: sprite.framestrip should be a list"},
    {"a strip without num",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, framestrip={x=0}})",
     "Check failed: framestrip[\"num\"]: sprite.framestrip should have a \"num\" field"},
    {"a strip without its pivot",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, pivots=1,
                   framestrip={num=2, p0y=1}})",
     "Check failed: framestrip[pivotNames[p][0]] and framestrip[pivotNames[p][1]]: sprite.framestrip missing "
     "pivots \"p0x\" and/or \"p0y\""},
    {"animated with neither frames nor strip",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, frames=7})",
     "Sprite is animated but has no \"frames\" or \"framestrip\""},
    {"a static frame that is not a table", R"(sprite{name="s", )" SHEET R"(width=1, height=1, frame=1})",
     "Check failed: luabind::type(frame)==LUA_TTABLE: sprite.frame should be a list"},
    {"a static frame without its fourth pivot", R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=4,
                   frame={p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0, p3y=0}})",
     "Check failed: frame[pivotNames[p][0]] and frame[pivotNames[p][1]]: sprite.frame missing pivots \"p3x\" "
     "and/or \"p3y\""},
    {"an unreadable png sheet", R"(sprite{name="s", sprite_sheet="broken.png", width=1, height=1, frame={}})",
     "Check failed: success: Error loading \"$res/broken.png\""},
    {"128 frames in a strip",
     R"(sprite{name="big", )" SHEET R"(width=1, height=1, animated=true, duration=1, framestrip={num=128}})",
     "Sprite \"big\" has more than 127 frames"},
    {"a strip so long it would never finish",
     R"(sprite{name="big", )" SHEET
     R"(width=1, height=1, animated=true, duration=1, framestrip={num=2^31-1}})",
     "Sprite \"big\" has more than 127 frames"},
    {"128 frames in a list",
     R"(local f = {} for i = 1, 128 do f[i] = {x=i} end
        sprite{name="big", )" SHEET R"(width=1, height=1, animated=true, duration=1, frames=f})",
     "Sprite \"big\" has more than 127 frames"},
    {"width that is a string", R"(sprite{name="s", )" SHEET R"(width="wide", height=1, frame={}})",
     "sprite \"s\" field \"width\" should be a number, not a string"},
    {"width that is the string 8", R"(sprite{name="s", )" SHEET R"(width="8", height=1, frame={}})",
     "sprite \"s\" field \"width\" should be a number, not a string"},
    {"sheet that is a number", R"(sprite{name="s", sprite_sheet=5, width=1, height=1, frame={}})",
     "sprite \"s\" field \"sprite_sheet\" should be a string, not a number"},
    {"animated that is a number", R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=1, frame={}})",
     "sprite \"s\" field \"animated\" should be a boolean, not a number"},
    {"frame x that is a table", R"(sprite{name="s", )" SHEET R"(width=1, height=1, frame={x={}}})",
     "sprite \"s\" field \"frame.x\" should be a number, not a table"},
    {"frames dx that is a string",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, frames={{dx="1"}}})",
     "sprite \"s\" field \"frames.dx\" should be a number, not a string"},
    {"duration that is a string",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration="1", framestrip={num=1}})",
     "sprite \"s\" field \"duration\" should be a number, not a string"},
    {"strip vertical that is a string",
     R"(sprite{name="s", )" SHEET
     R"(width=1, height=1, animated=true, duration=1, framestrip={num=1, vertical="y"}})",
     "sprite \"s\" field \"framestrip.vertical\" should be a boolean, not a string"},
    {"pivot that is a boolean",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, pivots=1, frame={p0x=true, p0y=1}})",
     "sprite \"s\" field \"frame.p0x\" should be a number, not a boolean"},
    {"strip pivot that is a string",
     R"(sprite{name="s", )" SHEET R"(width=1, height=1, animated=true, duration=1, pivots=1,
                   framestrip={num=1, p0x=0, p0y="0"}})",
     "sprite \"s\" field \"framestrip.p0y\" should be a number, not a string"},
    {"copy name that is a number", R"(sprite{name="c", copy_sprite=3})",
     "sprite \"c\" field \"copy_sprite\" should be a string, not a number"},
    {"transform that is a string",
     R"(sprite{name="s", )" SHEET
     R"(width=1, height=1, frame={}} sprite{name="c", copy_sprite="s", transform="1"})",
     "sprite \"c\" field \"transform\" should be a number, not a string"},
};
#undef SHEET

TEST(SpriteDefinitionsDeath, EachBadDefinitionEndsWithItsFatalLine) {
    for (const BadDefinition& row : BAD_SPRITES) {
        SCOPED_TRACE(row.what);
        ScriptRoot root;
        // Has the .png ending, so it passes the check on the name and fails only when it is
        // decoded. It is written before the child starts, which finds it on the same disk.
        root.write("res/broken.png", "not a picture");
        // The block runs in a child process, so its exit, its log settings and whatever it loaded
        // do not touch this loop. The pattern is matched against the child's standard error; that
        // is why the log is sent there and the graphics library's messages go to standard output.
        // A script that loads without a fatal error fails its row, because the child then reaches
        // the end of the block without exiting.
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                zbtest::graphicsMessagesToStdout();
                zbtest::loadDefinitions(root, row.script);
            },
            ::testing::ExitedWithCode(1),
            zbtest::originThenFatal((root.res() / "main.lua").string(), withRes(row.fatal, root)));
    }
}

}  // namespace
