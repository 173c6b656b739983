/*
 * Steps hand-made humanoids through whole frames and compares the records of their parts, the
 * sub-drivers, with fixed numbers. A test registers strips, maps and a template, calls character()
 * for a record, steers parts through the system's set operations and calls frame() to run the
 * passes. The first frame or set operation fills the record, so part() is read only after one of
 * these. A part's map turns its mode into a sprite, whose frames decide the timing and the pivots
 * that the part's children hang on. The last test provokes fatal checks in child processes.
 */
#include "zb/renderer/compositespritesystem.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <functional>
#include <vector>

#include "compositefixture.h"
#include "zb/renderer/humanoidrenderer.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zb::modeKey;
using zbtest::CompositeFixture;

// Registers "still" in SetUp because withTest() names it in the maps it builds, for "facr", the
// mode a new character starts in.
class CompositeTest : public CompositeFixture {
public:
    void SetUp() override {
        CompositeFixture::SetUp();
        kit.sprite(zbtest::stillSprite("still", "sheet.png"));
    }

    // A template whose parts stand still in "facr" and play `sprite` in mode "test".
    unsigned withTest(const std::string& sprite) {
        // The names derive from the sprite: withTest("still") makes the map "map_still", which a
        // later test uses by that name.
        std::string map = "map_" + sprite;
        kit.spriteMap("{name='" + map + "', modes={facr='still', test='" + sprite + "'}}");
        return humanoid("t_" + sprite, map);
    }

    // A strip of frames of 0.25 s whose pivots lie on the anchor.
    void strip(const std::string& name, int frames, bool loop) {
        // With the pivots on the anchor a part's children get no shift, so these strips exercise
        // timing alone. A strip of 4 frames lasts 4 * 0.25 = 1.0 s, and frames = 0 gives an
        // animation with nothing to show.
        kit.sprite("{name='" + name +
                   "', sprite_sheet='sheet.png', width=2, height=2, pivots=3, animated=true," +
                   " duration=0.25, loop=" + (loop ? "true" : "false") + ", framestrip={num=" +
                   std::to_string(frames) + ", ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}");
    }
};

TEST_F(CompositeTest, ANewCharacterStandsFacingRightWithEveryPresentPart) {
    kit.spriteMap("{name='m', modes={facr='still'}}");
    unsigned t = kit.spriteTemplate(
        "{name='no_items', type=1, components={legs='m', larm='m', tors='m', head='m',"
        " rarm='m', itmr='unknown'}}");
    unsigned id = character(t);
    // attach() alone fills nothing in: the sub-drivers and the facing come with the first frame or
    // set operation.
    EXPECT_TRUE(record(id).driver.subDrivers.empty());
    EXPECT_EQ(record(id).facing, 0);
    frame(1.0 / 60);
    const zb::CompositeSpriteDriver& d = record(id).driver;
    EXPECT_EQ(d.compositeSprite, t);
    EXPECT_EQ(d.type, 1);
    EXPECT_EQ(d.root, 0);
    ASSERT_EQ(d.subDrivers.size(), 7u);
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE(p);
        const auto& s = d.subDrivers[p];
        EXPECT_EQ(s.part, p);
        EXPECT_EQ(s.mode, modeKey("facr"));
        EXPECT_TRUE(s.playing);
        EXPECT_EQ(s.playbackSpeed, 1.0);
        EXPECT_EQ(s.frameOffset, 0);
        EXPECT_FALSE(s.newPart);
        // The template leaves itml out and gives itmr a map that was never registered. Either way
        // the part keeps its slot, so subDrivers can be indexed by part number, and is only
        // disabled.
        EXPECT_EQ(s.enabled, p != zb::HP_ITML && p != zb::HP_ITMR);
    }
    EXPECT_EQ(record(id).facing, zb::CompositeSpriteData::FacingRight);
}

// The frame is the number of whole 0.25 s steps in the part's time plus the offset, wrapped when
// the strip loops. Time sums dt * speed and is not wrapped itself: with offset 4, time 1.0 gives 4
// + 4 = 8 and frame 8 % 8 = 0. A non-looping strip stops at its length: two steps of 0.25 at speed
// 2.0 reach 1.0 and the last frame, 3, and later steps add nothing. At speed -1.0, time -0.3 is
// -1.2 steps, which cut to -1 and wrapped over 4 frames is 3.
TEST_F(CompositeTest, PartFrameTiming) {
    struct Case {
        const char* name;
        int frames;
        bool loop;
        double speed;
        int offset;
        std::vector<double> dts;
        int frame;
        bool playing;
        double time;
    };
    const Case cases[] = {
        {"double speed", 4, true, 2.0, 0, {0.25}, 2, true, 0.5},
        {"offset 4 within the first frame", 8, true, 1.0, 4, {0.1}, 4, true, 0.1},
        {"offset 4 after four frames wraps", 8, true, 1.0, 4, {0.25, 0.25, 0.25, 0.25}, 0, true, 1.0},
        {"non-looping before its end", 4, false, 1.0, 0, {0.5, 0.4}, 3, true, 0.9},
        {"non-looping stops at its length", 4, false, 2.0, 0, {0.25, 0.25}, 3, false, 1.0},
        {"a stopped part keeps its frame", 4, false, 1.0, 0, {1.0, 0.5}, 3, false, 1.0},
        {"a negative speed stays inside the strip", 4, true, -1.0, 0, {0.3}, 3, true, -0.3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sprite = "strip" + std::to_string(n++);
        strip(sprite, c.frames, c.loop);
        unsigned id = character(withTest(sprite));
        system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), true, c.offset);
        system.setSpritePartPlaybackSpeed(id, zb::HP_RARM, c.speed);
        for (double dt : c.dts) frame(dt);
        EXPECT_EQ(part(id, zb::HP_RARM).frame, c.frame);
        EXPECT_EQ(part(id, zb::HP_RARM).playing, c.playing);
        EXPECT_DOUBLE_EQ(part(id, zb::HP_RARM).time, c.time);
    }
}

// Setting a mode resets time and frame even if the part already has that mode; without that a
// finished one-shot could not be played again.
TEST_F(CompositeTest, SettingTheModeAgainRestartsAStoppedPart) {
    strip("once", 4, false);
    unsigned id = character(withTest("once"));
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), true, 0);
    frame(1.0);
    ASSERT_FALSE(part(id, zb::HP_RARM).playing);
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), true, 0);
    EXPECT_EQ(part(id, zb::HP_RARM).frame, 0);
    EXPECT_EQ(part(id, zb::HP_RARM).time, 0.0);
    frame(0.25);
    EXPECT_TRUE(part(id, zb::HP_RARM).playing);
    EXPECT_EQ(part(id, zb::HP_RARM).frame, 1);
}

// The new speed applies only to later steps: the time 0.25 stays, then 0.25 * 2.0 is added, giving
// 0.75 and frame 3. Scaling the time already passed would make the picture jump.
TEST_F(CompositeTest, ChangingTheSpeedKeepsTimeAndFrame) {
    strip("loop", 4, true);
    unsigned id = character(withTest("loop"));
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), true, 0);
    frame(0.25);
    system.setSpritePartPlaybackSpeed(id, zb::HP_RARM, 2.0);
    EXPECT_EQ(part(id, zb::HP_RARM).frame, 1);
    EXPECT_EQ(part(id, zb::HP_RARM).time, 0.25);
    frame(0.25);
    EXPECT_EQ(part(id, zb::HP_RARM).frame, 3);
    EXPECT_EQ(part(id, zb::HP_RARM).time, 0.75);
}

// A part's offset is its parent's offset plus the parent's pivot minus the parent's anchor. Legs
// pivot (8, 12) minus anchor (8, 20) puts the torso at (0, -8); torso pivot 0, (1, 3) minus (4,
// 10), adds (-3, -7) and puts the right arm at (-3, -15). The left arm uses pivot 1 and the head
// pivot 2.
TEST_F(CompositeTest, EachPartHangsOnItsParentsPivotInTheSameUpdate) {
    kit.sprite(
        "{name='legs', sprite_sheet='sheet.png', width=16, height=24, pivots=1,"
        " frame={ax=8, ay=20, p0x=8, p0y=12}}");
    kit.sprite(
        "{name='tors', sprite_sheet='sheet.png', width=8, height=12, pivots=3,"
        " frame={ax=4, ay=10, p0x=1, p0y=3, p1x=7, p1y=3, p2x=5, p2y=2}}");
    // The right arm swings: its hand, where the item hangs, moves from frame to frame.
    kit.sprite(
        "{name='rarm', sprite_sheet='sheet.png', width=4, height=8, pivots=1, animated=true, duration=0.25,"
        " loop=true, frames={{x=0, ax=1, ay=0, p0x=1, p0y=6}, {x=4, ax=1, ay=0, p0x=3, p0y=5}}}");
    kit.sprite(
        "{name='larm', sprite_sheet='sheet.png', width=4, height=8, pivots=1, frame={ax=2, ay=1, p0x=2, "
        "p0y=7}}");
    for (const char* p : {"legs", "tors", "rarm", "larm"})
        kit.spriteMap(std::string("{name='") + p + "', modes={facr='" + p + "'}}");
    kit.spriteMap("{name='still', modes={facr='still'}}");
    unsigned t = kit.spriteTemplate(
        "{name='t', type=1, components={legs='legs', tors='tors', rarm='rarm',"
        " larm='larm', head='still', itmr='still', itml='still'}}");
    unsigned id = character(t);
    struct Offset {
        int part, x, y;
    };
    auto expectOffsets = [&](std::vector<Offset> offsets) {
        for (const Offset& o : offsets) {
            SCOPED_TRACE(o.part);
            EXPECT_EQ(part(id, o.part).x, o.x);
            EXPECT_EQ(part(id, o.part).y, o.y);
        }
    };
    frame(0.1);
    expectOffsets({{zb::HP_LEGS, 0, 0},
                   {zb::HP_TORS, 0, -8},
                   {zb::HP_HEAD, 1, -16},
                   {zb::HP_RARM, -3, -15},
                   {zb::HP_LARM, 3, -15},
                   {zb::HP_ITMR, -3, -9},
                   {zb::HP_ITML, 3, -9}});
    // Time 0.35 puts the arm in frame 1, whose hand is at (3, 5) with anchor (1, 0): the item
    // moves to (-3 + 2, -15 + 5) = (-1, -10). An item placed before its arm had changed frame
    // would still be at (-3, -9).
    frame(0.25);
    ASSERT_EQ(part(id, zb::HP_RARM).frame, 1);
    expectOffsets({{zb::HP_RARM, -3, -15}, {zb::HP_ITMR, -1, -10}});
}

// The update does not go on to the children of a disabled part: the item keeps its frame, time and
// offset although it was set playing itself.
TEST_F(CompositeTest, ADisabledArmFreezesItsItem) {
    strip("loop", 4, true);
    unsigned id = character(withTest("loop"));
    system.setSpritePartMode(id, zb::HP_ITMR, modeKey("test"), true, 0);
    system.setSpritePartMode(id, zb::HP_LEGS, modeKey("test"), true, 0);
    frame(0.25);
    // A copy, not a reference, because later frames change the record in place.
    zb::CompositeSpriteDriver::SubDriver before = part(id, zb::HP_ITMR);
    system.unsetNewSpritePart(id, zb::HP_RARM, false);
    frame(0.25);
    frame(0.25);
    const auto& item = part(id, zb::HP_ITMR);
    EXPECT_EQ(item.frame, before.frame);
    EXPECT_EQ(item.time, before.time);
    EXPECT_EQ(item.x, before.x);
    EXPECT_EQ(item.y, before.y);
    EXPECT_EQ(part(id, zb::HP_LEGS).frame, 3) << "the rest goes on";
}

// A new record may reuse storage that holds old values, here the mode "test" and the time 0.25. It
// must be initialised from its own template, not taken as already set up.
TEST_F(CompositeTest, ACharacterAddedAfterARemovalStartsAfresh) {
    strip("loop", 4, true);
    unsigned first = character(withTest("still"));
    unsigned last = character(withTest("loop"));
    system.setSpritePartMode(last, zb::HP_RARM, modeKey("test"), true, 0);
    frame(0.25);
    // The last record moves into the hole; its old place keeps a copy until reused.
    system.remove(first);
    unsigned t = humanoid("t_fresh", "map_still");
    unsigned fresh = character(t);
    frame(0.25);
    EXPECT_EQ(record(fresh).driver.compositeSprite, t);
    EXPECT_EQ(part(fresh, zb::HP_RARM).mode, modeKey("facr"));
    EXPECT_EQ(part(fresh, zb::HP_RARM).time, 0.0);
    EXPECT_EQ(part(last, zb::HP_RARM).time, 0.5) << "the moved record goes on";
}

// The first frame must not initialise a record that a set operation has already filled, or the
// mode, offset and facing set here would fall back to the defaults.
TEST_F(CompositeTest, ASetOperationBeforePassZeroInitialisesTheRecordFirst) {
    unsigned t = withTest("still");
    unsigned id = character(t);
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), false, 2);
    ASSERT_EQ(record(id).driver.subDrivers.size(), 7u);
    system.setSpriteFacingDirection(id, zb::CompositeSpriteData::FacingLeft);
    frame(0.25);
    EXPECT_EQ(record(id).driver.compositeSprite, t);
    EXPECT_EQ(part(id, zb::HP_RARM).mode, modeKey("test"));
    EXPECT_EQ(part(id, zb::HP_RARM).frameOffset, 2);
    EXPECT_FALSE(part(id, zb::HP_RARM).playing);
    EXPECT_EQ(part(id, zb::HP_LEGS).mode, modeKey("facr"));
    EXPECT_EQ(record(id).facing, zb::CompositeSpriteData::FacingLeft);
}

// A replacement map stands in for the template's map for one part while the mode stays, so "facr"
// now finds "loop" instead of "still". Setting it also enables the part; unsetting it drops the
// map and leaves the part enabled or disabled as the flag says.
TEST_F(CompositeTest, ReplacementMapsComeAndGo) {
    strip("loop", 4, true);
    unsigned t = withTest("still");
    unsigned net = kit.spriteMap("{name='net', modes={facr='loop'}}");
    unsigned id = character(t);
    frame(0.25);
    system.unsetNewSpritePart(id, zb::HP_ITMR, false);
    system.setNewSpritePart(id, zb::HP_ITMR, net);
    EXPECT_TRUE(part(id, zb::HP_ITMR).enabled);
    EXPECT_EQ(part(id, zb::HP_ITMR).newPartMap, kit.sprites.getSpriteMap(net));
    // Had the clock run during the first frame, the time would now be 0.5 and the frame 2.
    frame(0.25);
    // While it showed a static sprite its clock stood still.
    EXPECT_EQ(part(id, zb::HP_ITMR).frame, 1) << "the replacement's animation";
    EXPECT_EQ(part(id, zb::HP_ITMR).time, 0.25);
    system.unsetNewSpritePart(id, zb::HP_ITMR, true);
    EXPECT_FALSE(part(id, zb::HP_ITMR).newPart);
    EXPECT_EQ(part(id, zb::HP_ITMR).newPartMap, nullptr);
    frame(0.25);
    EXPECT_EQ(part(id, zb::HP_ITMR).frame, 1) << "a static sprite leaves the frame as it was";
    EXPECT_EQ(part(id, zb::HP_ITMR).time, 0.25);
}

// A part stopped on frame 3 gets a strip that has only frames 0 and 1. The update must bring the
// frame into range although the part is not playing, or it would point past the shorter strip; it
// ends on 1 and stays stopped.
TEST_F(CompositeTest, AStoppedPartIsClampedIntoAShorterReplacement) {
    strip("four", 4, false);
    strip("two", 2, false);
    unsigned shorter = kit.spriteMap("{name='short', modes={facr='still', test='two'}}");
    unsigned id = character(withTest("four"));
    system.setSpritePartMode(id, zb::HP_RARM, modeKey("test"), true, 0);
    frame(1.0);
    ASSERT_EQ(part(id, zb::HP_RARM).frame, 3);
    system.setNewSpritePart(id, zb::HP_RARM, shorter);
    frame(0.25);
    EXPECT_EQ(part(id, zb::HP_RARM).frame, 1);
    EXPECT_FALSE(part(id, zb::HP_RARM).playing);
}

// Each act runs in a child process that must exit with code 1 after writing the fatal line. What
// it changes, such as a template's type or a mode entry, is lost with the child, so each case
// starts from the same uninitialised record and unchanged template.
TEST_F(CompositeTest, EveryFailureEndsWithItsFatalLine) {
    struct Case {
        const char* name;
        std::function<void(CompositeTest&, unsigned id, unsigned t)> act;
        std::string message;
    };
    const Case cases[] = {
        {"a set operation on an id not held",
         [](CompositeTest& f, unsigned, unsigned) { f.system.setSpritePartMode(0x70007, 0, 0, true, 0); },
         "Check failed: has(id): "},
        {"a facing for an id not held",
         [](CompositeTest& f, unsigned, unsigned) {
             f.system.setSpriteFacingDirection(0x70007, zb::CompositeSpriteData::FacingLeft);
         },
         "Check failed: has(id): "},
        {"a mode for part 7",
         [](CompositeTest& f, unsigned id, unsigned) { f.system.setSpritePartMode(id, 7, 0, true, 0); },
         "Check failed: part >= 0 && part < HP_COUNT: setSpritePartMode called with part 7, not a part 0..6"},
        {"a speed for part -1",
         [](CompositeTest& f, unsigned id, unsigned) { f.system.setSpritePartPlaybackSpeed(id, -1, 1.0); },
         "Check failed: part >= 0 && part < HP_COUNT: setSpritePartPlaybackSpeed called with part -1, not a "
         "part "
         "0..6"},
        {"a replacement for part 9",
         [](CompositeTest& f, unsigned id, unsigned) { f.system.setNewSpritePart(id, 9, 0); },
         "Check failed: part >= 0 && part < HP_COUNT: setNewSpritePart called with part 9, not a part 0..6"},
        {"an unset for part 7",
         [](CompositeTest& f, unsigned id, unsigned) { f.system.unsetNewSpritePart(id, 7, false); },
         "Check failed: part >= 0 && part < HP_COUNT: unsetNewSpritePart called with part 7, not a part "
         "0..6"},
        {"a replacement map that does not exist",
         [](CompositeTest& f, unsigned id, unsigned) { f.system.setNewSpritePart(id, 5, 99); },
         "Check failed: pSM: "},
        {"an entity naming no template",
         [](CompositeTest& f, unsigned, unsigned) {
             // No template has the id 42, and making the record does not check it; the frame that
             // initialises the record does.
             f.character(42);
             f.frame(0.1);
         },
         "Check failed: csprite!=NULL: "},
        {"a template that is not humanoid",
         [](CompositeTest& f, unsigned, unsigned t) {
             f.kit.sprites.getCompositeSprite(t)->type = 2;
             f.frame(0.1);
         },
         "Check failed: o.driver.type==CompositeSprite::HumanoidType: "},
        {"a mode the part's map lacks",
         [](CompositeTest& f, unsigned id, unsigned) {
             // The set operation accepts a mode the map lacks; the error comes only when the
             // update looks it up.
             f.system.setSpritePartMode(id, zb::HP_HEAD, modeKey("nope"), true, 0);
             f.frame(0.1);
         },
         "Check failed: spriteMap.count(mode)>0: Bad sprite mode in CompositeSpriteDriver::update"},
        {"a map entry naming no sprite",
         [](CompositeTest& f, unsigned, unsigned t) {
             f.kit.sprites.getCompositeSprite(t)->children[zb::HP_HEAD].modes[modeKey("facr")] = 999;
             f.frame(0.1);
         },
         "Check failed: subSprite!=NULL: "},
        {"a part showing an animation without frames",
         [](CompositeTest& f, unsigned, unsigned) {
             // Sprite ids follow the order of registration: "still" is 0 and "empty" is 1, the
             // number in the message. Part 6 is HP_RARM.
             f.strip("empty", 0, true);
             unsigned c = f.character(f.withTest("empty"));
             f.system.setSpritePartMode(c, zb::HP_RARM, modeKey("test"), true, 0);
             f.frame(0.1);
         },
         "Check failed: count > 0: composite part 6 shows sprite 1, which has no frames"},
        {"drawing a record not yet initialised",
         [](CompositeTest& f, unsigned id, unsigned) {
             sf::RenderTexture canvas;
             zb::renderHumanoidSpriteDriver(f.record(id), 0, 0, 1, 1, canvas, f.kit.sprites, f.kit.textures,
                                            false);
         },
         "Check failed: cs!=NULL: "},
        {"drawing a map entry that names no sprite",
         [](CompositeTest& f, unsigned id, unsigned t) {
             // A set operation initialises the record without an update. A frame would stop at the
             // bad entry first, with the update's message instead of the drawing's.
             f.system.setSpriteFacingDirection(id, zb::CompositeSpriteData::FacingLeft);
             f.kit.sprites.getCompositeSprite(t)->children[zb::HP_HEAD].modes[modeKey("facr")] = 999;
             sf::RenderTexture canvas;
             zb::renderHumanoidSpriteDriver(f.record(id), 0, 0, 1, 1, canvas, f.kit.sprites, f.kit.textures,
                                            false);
         },
         "Check failed: sprite!=NULL: "},
        {"the old composite drawing",
         [](CompositeTest& f, unsigned id, unsigned) {
             sf::RenderTexture canvas;
             zb::renderCompositeSpriteDriver(f.record(id).driver, 0, 0, 1, canvas, f.kit.sprites,
                                             f.kit.textures, false);
         },
         "renderCompositeSpriteDriver not updated to new composite sprite .dx .dy"},
    };
    unsigned t = withTest("still");
    unsigned id = character(t);
    // The whole table runs under both walks, since each must stop at the same faults with the same
    // message.
    for (zb::PartWalk walk : {zb::PartWalk::Cached, zb::PartWalk::Recursive}) {
        system.partWalk = walk;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (walk == zb::PartWalk::Cached ? ", cached" : ", recursive"));
            EXPECT_EXIT(
                {
                    zbtest::logToStderr();
                    c.act(*this, id, t);
                },
                ::testing::ExitedWithCode(1), zbtest::fatalLine(c.message));
        }
    }
}

}  // namespace
