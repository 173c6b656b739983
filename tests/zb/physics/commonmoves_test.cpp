// The default collision (the shortcuts for the commonest frames and the chunk reader) changes
// nothing: seeded crowds of boxes of several sizes walk, turn and hop at up to twenty times the
// normal speed, over the default terrain (caves, slopes, ores) and through rooms with every kind
// of ramp, stair and ceiling slope, once with the plain collision and once with the default.
// Rooms also lie across chunk borders, and one is open to chunks that nothing has made yet.
// Every frame's physics attributes, every message and the chunks made, in their order, must agree
// bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "physicsfixture.h"
#include "zbtest/walkingcrowd.h"

namespace {

using zbtest::ORIGIN_X;
using zbtest::ORIGIN_Y;

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A world that shows the chunks it made, in the order it made them.
template <typename Base>
class ChunkListingWorld : public Base {
public:
    using Base::Base;
    std::vector<std::pair<unsigned, unsigned>> made() const {
        std::vector<std::pair<unsigned, unsigned>> list;
        for (const auto& chunk : this->chunks) list.emplace_back(chunk->cx, chunk->cy);
        return list;
    }
};

struct Box {
    int width, height;
    float cwidth, cheight;
};

// The actor template's box, an item-sized one, a wide one and one without rows.
const Box BOXES[] = {{1, 3, 0.9f, 2.9f}, {1, 1, 0.5f, 0.5f}, {2, 2, 1.8f, 1.5f}, {1, 0, 0.6f, 0.4f}};

struct Scenario {
    const char* name;
    std::vector<std::string> picture;  // empty: the default terrain under the crowd's ground line
    unsigned actors;
    double speed;  // time multiplier
    unsigned seed;
    unsigned originX = ORIGIN_X;  // the picture's bottom-left block
    unsigned originY = ORIGIN_Y;
};

// What one run leaves behind: per frame the attributes of every actor as raw words and the
// number of chunks, then every message and the chunks in the order they were made.
struct Trace {
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<std::size_t> chunkCounts;
    std::vector<zbtest::ReceivedMessage> messages;
    std::vector<std::pair<unsigned, unsigned>> chunks;
};

constexpr unsigned WORDS_PER_ACTOR = 8;
const char* const WORD_NAMES[WORDS_PER_ACTOR] = {"x", "y", "dx", "dy", "vx", "vy", "gv", "on_ground"};

class Crowd {
public:
    Crowd(const Scenario& s, bool plain) : mScenario(s), mRng(s.seed) {
        if (s.picture.empty()) {
            mDefault = std::make_unique<ChunkListingWorld<zb::World>>();
            mWorld = mDefault.get();
        } else {
            mAscii = std::make_unique<ChunkListingWorld<zbtest::AsciiWorld>>(s.picture, s.originX, s.originY);
            mWorld = mAscii.get();
        }
        mPhysics = std::make_unique<zb::PhysicsSystem>(&mEntities, mWorld);
        zb::createRegistries();
        zb::registerStartUpSystems(&mRenderer, mPhysics.get(), &mSprites, &mComposites);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
        mPhysics->setPlainCollision(plain);
        for (unsigned i = 0; i < s.actors; ++i) spawn(i);
    }

    Trace run(int frames) {
        Trace trace;
        for (int f = 0; f < frames; ++f) {
            double dt = mScenario.speed * zbtest::DT;
            mPhysics->update(zb::PASS_SNAPSHOT, dt);
            drive();
            mPhysics->update(zb::PASS_MIDDLE, dt);
            mPhysics->update(zb::PASS_SIMULATE, dt);
            record(trace);
        }
        trace.messages = mSprites.received;
        trace.chunks = mDefault ? mDefault->made() : mAscii->made();
        return trace;
    }

private:
    const zb::AttReg& att() const { return *zb::AttReg::sAttReg; }

    // In the room's air cells, or spread along the default terrain's ground line.
    void spawn(unsigned i) {
        unsigned id = zb::instantiateTemplates(mEntities, zb::EntReg::sEntReg->actor,
                                               zb::EntReg::sEntReg->debug_screen_sprite);
        zb::Entity& e = *mEntities.lookup(id);
        const Box& box = BOXES[i % 4];
        e.attrib<int>(att().width) = box.width;
        e.attrib<int>(att().height) = box.height;
        e.attrib<float>(att().cwidth) = box.cwidth;
        e.attrib<float>(att().cheight) = box.cheight;
        std::uniform_real_distribution<float> offset(0.0f, 1.0f);
        unsigned x, y;
        if (mScenario.picture.empty()) {
            x = zbtest::CROWD_FIRST_X + (i * 7) % 1024;
            y = zbtest::CROWD_GROUND_Y + 2;
        } else {
            const std::vector<std::string>& p = mScenario.picture;
            unsigned rows = static_cast<unsigned>(p.size()), columns = static_cast<unsigned>(p[0].size());
            do {
                x = 1 + static_cast<unsigned>(mRng() % (columns - 2));
                y = 1 + static_cast<unsigned>(mRng() % (rows - 2));
            } while (p[rows - 1 - y][x] != '.');
            x += mScenario.originX;
            y += mScenario.originY;
        }
        e.attrib<unsigned>(att().x) = x;
        e.attrib<unsigned>(att().y) = y;
        e.attrib<float>(att().dx) = offset(mRng);
        e.attrib<float>(att().dy) = offset(mRng);
        e.attrib<float>(att().vx) = 0.0f;
        e.attrib<float>(att().vy) = 0.0f;
        e.attrib<bool>(att().on_ground) = false;
        mActors.push_back(id);
    }

    // As a controller and the moonbugs' rules would: walk at each one's own speed and turn now and
    // then while standing, take off at random, steer in the air now and then.
    void drive() {
        std::uniform_real_distribution<float> unit(0.0f, 1.0f), across(-30.0f, 30.0f), up(0.0f, 40.0f);
        for (unsigned i = 0; i < mActors.size(); ++i) {
            zb::Entity& e = *mEntities.lookup(mActors[i]);
            bool& onGround = e.attrib<bool>(att().on_ground);
            float chance = unit(mRng);
            if (!onGround) {
                if (chance < 0.05f) e.attrib<float>(att().vx) = across(mRng);
                continue;
            }
            float walk = 2.0f + static_cast<float>(i % 11);
            float& gv = e.attrib<float>(att().gv);
            if (chance < 0.02f || gv == 0.0f) gv = (unit(mRng) < 0.5f) ? -walk : walk;
            if (chance > 0.97f) {
                onGround = false;
                gv = 0.0f;
                e.attrib<float>(att().vx) = across(mRng);
                e.attrib<float>(att().vy) = up(mRng);
            }
        }
    }

    void record(Trace& trace) {
        const zb::AttReg& a = att();
        std::vector<std::uint32_t>& words = trace.frames.emplace_back();
        for (unsigned id : mActors) {
            zb::Entity& e = *mEntities.lookup(id);
            words.push_back(e.attrib<unsigned>(a.x));
            words.push_back(e.attrib<unsigned>(a.y));
            for (unsigned f : {a.dx, a.dy, a.vx, a.vy, a.gv}) words.push_back(bits(e.attrib<float>(f)));
            words.push_back(e.attrib<bool>(a.on_ground));
        }
        trace.chunkCounts.push_back(mDefault ? mDefault->made().size() : mAscii->made().size());
    }

    const Scenario& mScenario;
    std::mt19937 mRng;
    zbtest::RecordingSystem mRenderer, mSprites, mComposites;
    zb::EntitySystem mEntities;
    std::unique_ptr<ChunkListingWorld<zb::World>> mDefault;
    std::unique_ptr<ChunkListingWorld<zbtest::AsciiWorld>> mAscii;
    zb::World* mWorld = nullptr;
    std::unique_ptr<zb::PhysicsSystem> mPhysics;
    std::vector<unsigned> mActors;
};

// Ramps both ways, stairs, ceiling slopes, a type-0 block that is not air, steps, ledges, a low
// passage and walls: every kind of contact, each met from the air and on foot.
const std::vector<std::string> CAVE = {
    "##################################################",
    "#......r.....l.........rl..........r#l...........#",
    "#................................................#",
    "#.........##......./\\........o..........#........#",
    "#...............//..\\\\..................##.......#",
    "#..#.........../##..##\\.......s.z......###....../#",
    "#..##....o..../###..###\\.....ss.zz....####...../##",
    "#..###.......////...\\\\\\\\...#############....../###",
    "#..###.....//.............\\\\................//####",
    "##################################################",
};

// A floor with a wall on the left, open above and to the right, where the floor ends short of
// the picture's edge. Placed with its top row and right column across chunk borders (the actors
// start below and left of them), the chunks above, to the right, at the corner and below the
// floor are made only when a flight or a fall first reaches them.
const std::vector<std::string> LEDGE = {
    "..............................", "#.............................", "#.............................",
    "#.............................", "#.............................", "#.............................",
    "#.............................", "###########################...",
};

// A room bent round a solid block: placed with that block's lower-left corner on a chunk corner,
// the flights round the bend reach into four chunks, the solid one last.
const std::vector<std::string> BEND = [] {
    std::vector<std::string> rows(1, std::string(24, '#'));
    for (int r = 0; r < 7; ++r) rows.push_back("#..........." + std::string(12, '#'));
    for (int r = 0; r < 7; ++r) rows.push_back("#" + std::string(22, '.') + "#");
    rows.push_back(std::string(24, '#'));
    return rows;
}();

// The first block of a chunk far from 0, and where a picture starts so that `before` of its
// columns or rows lie in the chunk before it.
constexpr unsigned BORDER_X = 0x80000100, BORDER_Y = 0x48000100;
constexpr unsigned across(unsigned border, unsigned before) { return border - before; }

TEST(CommonMoves, DefaultCollisionGivesThePlainCollisionsFramesBitForBit) {
    const unsigned ledgeX = across(BORDER_X, static_cast<unsigned>(LEDGE[0].size()) - 1);
    const unsigned ledgeY = across(BORDER_Y, static_cast<unsigned>(LEDGE.size()) - 1);
    const Scenario scenarios[] = {
        {"default terrain", {}, 400, 1.0, 1},
        {"default terrain at 3x", {}, 200, 3.0, 2},
        {"cave", CAVE, 120, 1.0, 3},
        {"cave at half speed", CAVE, 120, 0.5, 4},
        {"cave at 10x", CAVE, 120, 10.0, 5},
        {"cave at 20x", CAVE, 60, 20.0, 6},
        {"cave across a column border", CAVE, 120, 1.0, 7, across(BORDER_X, 20), ORIGIN_Y},
        {"cave across a row border", CAVE, 120, 1.0, 8, ORIGIN_X, across(BORDER_Y, 5)},
        {"cave at a chunk corner", CAVE, 120, 1.0, 9, across(BORDER_X, 24), across(BORDER_Y, 5)},
        {"cave at a chunk corner at 3x", CAVE, 120, 3.0, 10, across(BORDER_X, 12), across(BORDER_Y, 3)},
        {"bend at a chunk corner", BEND, 80, 1.0, 13, across(BORDER_X, 12), across(BORDER_Y, 8)},
        {"bend at a chunk corner at 3x", BEND, 80, 3.0, 14, across(BORDER_X, 12), across(BORDER_Y, 8)},
        {"ledge at a chunk corner", LEDGE, 80, 1.0, 11, ledgeX, ledgeY},
        {"ledge at a chunk corner at 3x", LEDGE, 80, 3.0, 12, ledgeX, ledgeY},
    };
    constexpr int FRAMES = 600;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Trace plain = Crowd(s, true).run(FRAMES);
        Trace quick = Crowd(s, false).run(FRAMES);
        ASSERT_EQ(plain.frames.size(), quick.frames.size());
        for (std::size_t f = 0; f < plain.frames.size(); ++f) {
            const std::vector<std::uint32_t>& p = plain.frames[f];
            const std::vector<std::uint32_t>& q = quick.frames[f];
            ASSERT_EQ(p.size(), q.size()) << "frame " << f;
            for (std::size_t w = 0; w < p.size(); ++w) {
                if (p[w] == q[w]) continue;
                FAIL() << "frame " << f << ", actor " << w / WORDS_PER_ACTOR << ", "
                       << WORD_NAMES[w % WORDS_PER_ACTOR] << ": plain 0x" << std::hex << p[w]
                       << ", default 0x" << q[w];
            }
            ASSERT_EQ(plain.chunkCounts[f], quick.chunkCounts[f]) << "frame " << f;
        }
        EXPECT_EQ(plain.chunks, quick.chunks);
        ASSERT_EQ(plain.messages.size(), quick.messages.size());
        for (std::size_t m = 0; m < plain.messages.size(); ++m) {
            SCOPED_TRACE(m);
            EXPECT_EQ(plain.messages[m].type, quick.messages[m].type);
            EXPECT_EQ(plain.messages[m].entity, quick.messages[m].entity);
            EXPECT_EQ(bits(plain.messages[m].value), bits(quick.messages[m].value));
            EXPECT_EQ(plain.messages[m].component, quick.messages[m].component);
        }
        // The crowd must really have landed again and again, or the comparison proves little.
        EXPECT_GT(plain.messages.size(), 2u * s.actors) << s.name;
    }
}

}  // namespace
