/*
 * Runs two composite sprite systems side by side, one with the recursive part walk and one with
 * the default cached walk, and demands equal parts and pictures after each of 1500 frames. Both
 * share entities, sprites and textures and get the same adds, removes, calls and passes, so the
 * walk is the only difference. Random calls change modes, speeds, replacements and characters, and
 * register sprites so that cached results have to survive storage that moves. A second test links
 * part trees wrongly and expects a fatal message.
 */
#include "zb/renderer/compositewalk.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compositefixture.h"
#include "zb/renderer/humanoidrenderer.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

using zb::modeKey;

// Both maps in SetUp define all four modes; a random mode that one of them lacked would end the
// run with a fatal check.
const std::uint32_t MODES[] = {modeKey("facr"), modeKey("wlkr"), modeKey("jump"), modeKey("stnd")};

// One picture as the drawing sent it.
struct Drawn {
    const sf::Texture* texture;
    sf::IntRect rect;
    int ax, ay;
    std::uint32_t flip;
    float x, y;

    // Equality is exact, floats included, as both systems are given the same numbers. Textures
    // compare by address, which works because both systems share one registry.
    bool operator==(const Drawn& o) const {
        return texture == o.texture && rect == o.rect && ax == o.ax && ay == o.ay && flip == o.flip &&
               x == o.x && y == o.y;
    }
};

class RecordingSink final : public zb::SpriteSink {
public:
    void picture(const sf::Texture& texture, const zb::SpritePicture& p, std::uint32_t flip, float x, float y,
                 float, float) override {
        drawn.push_back({&texture, p.rect, p.ax, p.ay, flip, x, y});
    }
    void drawable(const sf::Drawable&) override {}

    std::vector<Drawn> drawn;
};

// The plain system (`system`, recursing and looking every mode up) and the cached one, given the
// same characters and the same calls, frame after frame.
class CachedWalk : public zbtest::CompositeFixture {
public:
    void SetUp() override {
        CompositeFixture::SetUp();
        system.partWalk = zb::PartWalk::Recursive;
        // Strips whose anchors and pivots move from frame to frame, so offsets change with them.
        strip("walk2", 2, true, 0.1);
        strip("walk3", 3, true, 0.15);
        strip("walk4", 4, true, 0.1);
        strip("walk5", 5, true, 0.05);
        strip("once3", 3, false, 0.1);
        strip("once5", 5, false, 0.2);
        kit.sprite(
            "{name='stand', sprite_sheet='sheet.png', width=4, height=4, pivots=3,"
            " frame={x=40, ax=1, ay=3, p0x=2, p0y=0, p1x=0, p1y=1, p2x=3, p2y=2}}");
        // The two maps give each mode a different sprite and mix looping, one-shot and static
        // ones, so a change of mode or map can also change the kind of playback.
        maps.push_back(
            kit.spriteMap("{name='body', modes={facr='walk4', wlkr='walk3', jump='once5', stnd='stand'}}"));
        maps.push_back(
            kit.spriteMap("{name='net', modes={facr='walk2', wlkr='once3', jump='walk3', stnd='walk5'}}"));
        templates.push_back(humanoid("t_body", "body"));
        templates.push_back(humanoid("t_net", "net"));
    }

    // Frame k gets its own anchor and pivots: k = 2 gives x=8, anchor (2, 1) and pivots (2, 4),
    // (1, 0) and (0, 1). A cached offset left from another frame therefore shows as a wrong
    // position.
    void strip(const std::string& name, int frames, bool loop, double duration) {
        std::string list;
        for (int k = 0; k < frames; ++k)
            list += "{x=" + std::to_string(4 * k) + ", ax=" + std::to_string(k % 3) +
                    ", ay=" + std::to_string((k + 1) % 2) + ", p0x=" + std::to_string(k) +
                    ", p0y=" + std::to_string(2 + k) + ", p1x=" + std::to_string(3 - k) +
                    ", p1y=" + std::to_string(k % 2) + ", p2x=" + std::to_string(k % 2) + ", p2y=1}, ";
        kit.sprite("{name='" + name +
                   "', sprite_sheet='sheet.png', width=4, height=4, pivots=3, animated=true, duration=" +
                   std::to_string(duration) + ", loop=" + (loop ? "true" : "false") + ", frames={" + list +
                   "}}");
    }

    // A character in both systems; both hand out the same ids for the same adds and removes.
    void addCharacter(unsigned templateId) {
        // One entity with a record in each system. The ids must agree, since the test keeps a
        // single list and uses each id on both.
        unsigned e = entities.add();
        entities.lookup(e)->attributes[zb::AttReg::sAttReg->composite_sprite_id] = templateId;
        unsigned id = system.add();
        ASSERT_EQ(cached.add(), id);
        system.attach(id, e);
        cached.attach(id, e);
        ids.push_back(id);
    }

    void removeCharacter(std::size_t at) {
        system.remove(ids[at]);
        cached.remove(ids[at]);
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // frame() would step `system` alone and leave `cached` behind.
    void frameBoth(double dt) {
        for (zb::Pass pass : {zb::PASS_SNAPSHOT, zb::PASS_MIDDLE, zb::PASS_SIMULATE}) {
            system.update(pass, dt);
            cached.update(pass, dt);
        }
    }

    // One random call, made on both systems.
    void randomCall(std::mt19937& random) {
        // Values are drawn before the loops over the two systems; drawing inside them would give
        // each system different calls. pick(n) yields 0 to n - 1 and needs n > 0, which holds for
        // ids because case 6 leaves at least one character.
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        unsigned id = ids[static_cast<std::size_t>(pick(static_cast<int>(ids.size())))];
        int part = pick(zb::HP_COUNT);
        switch (pick(9)) {
            case 0:
            case 1: {
                std::uint32_t mode = MODES[pick(4)];
                bool playing = pick(4) != 0;
                // From -2 to 3, so negative offsets are covered as well.
                int offset = pick(6) - 2;
                for (zb::CompositeSpriteSystem* s : {&system, &cached})
                    s->setSpritePartMode(id, part, mode, playing, offset);
                break;
            }
            case 2: {
                const double speeds[] = {1.0, 0.5, 2.0, -1.0, 1.5};
                double speed = speeds[pick(5)];
                for (zb::CompositeSpriteSystem* s : {&system, &cached})
                    s->setSpritePartPlaybackSpeed(id, part, speed);
                break;
            }
            case 3: {
                unsigned map = maps[static_cast<std::size_t>(pick(static_cast<int>(maps.size())))];
                for (zb::CompositeSpriteSystem* s : {&system, &cached}) s->setNewSpritePart(id, part, map);
                break;
            }
            case 4: {
                bool enabled = pick(3) != 0;
                for (zb::CompositeSpriteSystem* s : {&system, &cached})
                    s->unsetNewSpritePart(id, part, enabled);
                break;
            }
            case 5: {
                auto facing =
                    pick(2) ? zb::CompositeSpriteData::FacingLeft : zb::CompositeSpriteData::FacingRight;
                for (zb::CompositeSpriteSystem* s : {&system, &cached})
                    s->setSpriteFacingDirection(id, facing);
                break;
            }
            case 6:
                if (ids.size() > 1)
                    removeCharacter(static_cast<std::size_t>(pick(static_cast<int>(ids.size()))));
                break;
            case 7:
                if (ids.size() < 12) addCharacter(templates[static_cast<std::size_t>(pick(2))]);
                break;
            // The new names, extra0, extra1 and so on, are in no map, so no character changes its
            // look. A cached walk that kept pointers to moved entries would read stale storage.
            case 8:
                // Registering moves the sprites' entries whenever their storage grows.
                kit.sprite(zbtest::stillSprite("extra" + std::to_string(registered++), "sheet.png"));
                break;
        }
    }

    std::vector<Drawn> drawing(zb::CompositeSpriteSystem& s, unsigned id) {
        RecordingSink sink;
        s.renderSprite(sink, 0.125f, 0.125f, 10.0f, 20.0f, id, false);
        return sink.drawn;
    }

    // Every part of every character the same in both, and drawn the same.
    void expectTheSame(int frame) {
        for (unsigned id : ids) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", character " + std::to_string(id));
            const zb::CompositeSpriteData& p = *system.lookup(id);
            const zb::CompositeSpriteData& c = *cached.lookup(id);
            // ASSERT, because the loop below uses this size to index both vectors.
            ASSERT_EQ(p.driver.subDrivers.size(), c.driver.subDrivers.size());
            EXPECT_EQ(p.facing, c.facing);
            for (std::size_t k = 0; k < p.driver.subDrivers.size(); ++k) {
                SCOPED_TRACE("part " + std::to_string(k));
                const auto& a = p.driver.subDrivers[k];
                const auto& b = c.driver.subDrivers[k];
                EXPECT_EQ(a.enabled, b.enabled);
                EXPECT_EQ(a.mode, b.mode);
                EXPECT_EQ(a.playing, b.playing);
                EXPECT_EQ(a.frame, b.frame);
                EXPECT_EQ(a.time, b.time);
                EXPECT_EQ(a.x, b.x);
                EXPECT_EQ(a.y, b.y);
            }
            EXPECT_EQ(drawing(system, id), drawing(cached, id));
        }
    }

    // Declared after the fixture's members it points to, so it is built after them and destroyed
    // before them.
    zb::CompositeSpriteSystem cached{&target, &entities, &kit.sprites, &kit.textures};
    std::vector<unsigned> ids, maps, templates;
    int registered = 0;
};

TEST_F(CachedWalk, GivesTheRecursiveWalksPartsFrameForFrame) {
    for (int i = 0; i < 6; ++i) addCharacter(templates[static_cast<std::size_t>(i % 2)]);
    std::mt19937 random(2612);
    // A step of 0.1 s skips whole frames of "walk5", whose frames last 0.05 s, while 0.004 s often
    // leaves the frame unchanged.
    const double steps[] = {1.0 / 60, 1.0 / 30, 0.1, 0.004};
    int distinctOffsets = 0, lastX = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        int calls = std::uniform_int_distribution<int>(0, 3)(random);
        for (int k = 0; k < calls; ++k) randomCall(random);
        frameBoth(steps[frame % 4]);
        expectTheSame(frame);
        if (HasFailure()) return;
        int x = system.lookup(ids[0])->driver.subDrivers[zb::HP_ITMR].x;
        // Counts changes from one frame to the next, not different values; a jump also counts when
        // ids[0] is removed and another character takes its place.
        distinctOffsets += x != lastX;
        lastX = x;
    }
    EXPECT_GT(distinctOffsets, 100) << "the offsets hardly changed: the comparison shows little";
    // On average there are 1.5 calls a frame and one in nine registers a sprite: about 1500 * 1.5
    // / 9 = 250, well above 50.
    EXPECT_GT(registered, 50) << "the registries hardly grew";
}

using TreeCheck = zbtest::CompositeFixture;

// Without the check the recursion would never end (a cycle) or advance a part twice a frame.
TEST_F(TreeCheck, ATreeThatReachesAPartTwiceIsFatal) {
    kit.sprite(zbtest::stillSprite("still", "sheet.png"));
    kit.spriteMap("{name='m', modes={facr='still'}}");
    struct Case {
        const char* name;
        int parent, slot, child;
        int reachedTwice;
    };
    // The first tree is a cycle, torso to head to torso; the second has no cycle but reaches the
    // right item through both arms.
    const Case cases[] = {
        {"the head holds the torso", zb::HP_HEAD, 0, zb::HP_TORS, zb::HP_TORS},
        {"the left arm also holds the right item", zb::HP_LARM, 1, zb::HP_ITMR, zb::HP_ITMR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned t = humanoid(std::string("t") + c.name, "m");
        zb::CompositeSprite::ChildSprite& parent = kit.sprites.getCompositeSprite(t)->children[c.parent];
        parent.children[c.slot] = static_cast<std::int16_t>(c.child);
        // The child count must take in the slot: slot 1 of the left arm, beside its own item,
        // makes 2.
        parent.numChildren = static_cast<std::int16_t>(c.slot + 1);
        unsigned id = character(t);
        EXPECT_EXIT(
            {
                zbtest::logToStderr();
                frame(0.1);
            },
            ::testing::ExitedWithCode(1),
            zbtest::fatalLine("Check failed: !walked: composite sprite " + std::to_string(t) +
                              " has a broken part tree at part " + std::to_string(c.reachedTwice)));
        // Only the child process ran a frame. If this character stayed, the next case would meet
        // its broken tree first and report the wrong template.
        system.remove(id);
    }
}

}  // namespace
