#include "zb/world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "zb/logging/log.h"
#include "zb/logging/uncaught.h"
#include "zbtest/testlog.h"

namespace {

// Collects the log so a test can count "Generating chunk" lines.
class WorldTest : public testing::Test {
protected:
    void SetUp() override {
        previous = zb::log;
        zb::log = &logger;
    }
    void TearDown() override { zb::log = previous; }

    std::string takeLog() {
        std::string text = out.str();
        out.str("");
        return text;
    }

    std::ostringstream out;
    cpplog::OstreamLogger logger{out};
    cpplog::BaseLogger* previous = nullptr;
    zb::World world;
};

TEST_F(WorldTest, SameCellGivesTheSamePointerAndKeepsWrites) {
    zb::Block* first = world.getBlock(0x80000004, 0x47FFFF00);
    *first = zb::BL_SMILEY;
    for (unsigned x = 0; x < 3000; x += 256) world.getBlock(x, 7);  // more chunks in between
    EXPECT_EQ(world.getBlock(0x80000004, 0x47FFFF00), first);
    EXPECT_EQ(*world.getBlock(0x80000004, 0x47FFFF00), zb::BL_SMILEY);
    EXPECT_EQ(world.getBlock(0x80000005, 0x47FFFF00), first + 1);
    EXPECT_EQ(world.getBlock(0x80000004, 0x47FFFF01), first + 256);
}

// Each row walk reaches exactly the chunk's right edge, and every block of it is the one getBlock
// gives, across the unsigned wrap too.
TEST_F(WorldTest, ARowRunsToItsChunksRightEdge) {
    const struct {
        unsigned x, y, count;
    } rows[] = {{0x80000000, 0x48000000, 256},
                {0x80000001, 0x48000005, 255},
                {0x800000FF, 7, 1},
                {0xFFFFFF80, 0xFFFFFFFF, 128},
                {0, 0, 256}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.x << "," << r.y);
        unsigned count = 0;
        zb::Block* row = world.getBlockRow(r.x, r.y, count);
        ASSERT_EQ(count, r.count);
        for (unsigned k = 0; k < count; ++k) ASSERT_EQ(row + k, world.getBlock(r.x + k, r.y)) << k;
    }
}

TEST_F(WorldTest, LogsOneLinePerNewChunkInHex) {
    world.getBlock(0x80000004, 0x47FFFF00);
    world.getBlock(0x800000FF, 0x47FFFFFF);
    world.getBlock(0x80000000, 0x47FFFF00);
    std::string log = takeLog();
    EXPECT_TRUE(std::regex_match(
        log, std::regex("DEBUG - world\\.cpp\\([0-9]+\\): Generating chunk 800000,47ffff\n")))
        << log;
    world.getBlock(0xFFFFFFFF, 0);
    world.getBlock(0, 0);
    log = takeLog();
    EXPECT_NE(log.find("Generating chunk ffffff,0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Generating chunk 0,0\n"), std::string::npos) << log;
    world.getBlock(0x80000004, 0x47FFFF00);
    world.getBlock(5, 5);
    EXPECT_EQ(takeLog(), "");
}

// findBlock makes no chunk and logs nothing; where the chunk exists it gives getBlock's pointer,
// and a miss leaves getBlock's previous lookup intact.
TEST_F(WorldTest, FindBlockFindsTheChunksThatExistAndMakesNone) {
    EXPECT_EQ(world.findBlock(0x80000004, 0x47FFFF00), nullptr);
    EXPECT_EQ(takeLog(), "");
    zb::Block* first = world.getBlock(0x80000004, 0x47FFFF00);
    zb::Block* other = world.getBlock(0x12345678, 9);
    EXPECT_NE(takeLog(), "");
    EXPECT_EQ(world.findBlock(0x80000004, 0x47FFFF00), first);
    EXPECT_EQ(world.findBlock(0x800000FF, 0x47FFFF01), first + 256 + 251);
    EXPECT_EQ(world.findBlock(0x80000100, 0x47FFFF00), nullptr) << "the chunk right of it";
    EXPECT_EQ(world.getBlock(0x80000005, 0x47FFFF00), first + 1);
    EXPECT_EQ(world.findBlock(0x12345678, 9), other);
    EXPECT_EQ(world.findBlock(0x7FFFFFFF, 0x47FFFF00), nullptr) << "the chunk left of it";
    EXPECT_EQ(world.getBlock(0x12345679, 9), other + 1);
    EXPECT_EQ(takeLog(), "");
    world.getBlock(0x80000100, 0x47FFFF00);
    EXPECT_NE(takeLog().find("Generating chunk 800001,47ffff\n"), std::string::npos)
        << "made at its first getBlock, not before";
}

TEST_F(WorldTest, SkyAboveTheGroundLineGroundBelow) {
    int airBelow = 0;
    for (unsigned x = 0x80000000; x < 0x80000100; ++x) {
        EXPECT_EQ(*world.getBlock(x, 0x48000000), zb::BL_AIR);
        EXPECT_EQ(*world.getBlock(x, 0xFFFFFFFF), zb::BL_AIR);
        airBelow += *world.getBlock(x, 0x47FFFFFF) == zb::BL_AIR;
    }
    EXPECT_LT(airBelow, 256);  // the top ground row comes from the noise
}

// A subclass sees a fresh chunk all air with its coordinates set, once.
class RecordingWorld : public zb::World {
public:
    int generated = 0;
    bool allAir = true;
    unsigned lastCx = 0, lastCy = 0;

protected:
    void generate(zb::Chunk& chunk) override {
        ++generated;
        lastCx = chunk.cx;
        lastCy = chunk.cy;
        for (unsigned i = 0; i < 65536; ++i) allAir = allAir && chunk.blocks[i] == zb::BL_AIR;
        chunk.at(1, 2) = zb::BL_STONE;
    }
};

TEST(WorldGenerateTest, OverriddenGenerationFillsAFreshChunkOnce) {
    RecordingWorld world;
    EXPECT_EQ(*world.getBlock(0x1201, 0x3402), zb::BL_STONE);
    EXPECT_EQ(*world.getBlock(0x1200, 0x3400), zb::BL_AIR);
    EXPECT_EQ(world.generated, 1);
    EXPECT_TRUE(world.allAir);
    EXPECT_EQ(world.lastCx, 0x12u);
    EXPECT_EQ(world.lastCy, 0x34u);
}

// A world whose generation is a function of the chunk alone, so it can fill chunks ahead: each
// chunk has its coordinates in its first blocks; chunk (7, 7) cannot be made. It counts the
// chunks filled on the thread that made it and on others.
class AheadWorld : public zb::World {
public:
    static void fill(zb::Chunk& chunk) {
        ++(std::this_thread::get_id() == sMaker ? sFilledHere : sFilledElsewhere);
        if (chunk.cx == 7 && chunk.cy == 7) throw std::runtime_error("chunk 7,7 cannot be made");
        for (unsigned i = 0; i < 256; ++i)
            chunk.at(i, i) = zb::Block{static_cast<std::uint8_t>(chunk.cx + i), 1};
        chunk.at(0, 1) = zb::Block{static_cast<std::uint8_t>(chunk.cy), 2};
    }
    void generateAhead(const std::vector<ChunkPlace>& places) { fillAhead(places, &fill); }

    static inline std::thread::id sMaker = std::this_thread::get_id();
    static inline std::atomic<int> sFilledHere{0}, sFilledElsewhere{0};

protected:
    void generate(zb::Chunk& chunk) override { fill(chunk); }
};

// The same touches of chunks in two worlds, one of them asked ahead for chunks (one twice, one
// after it exists, one never touched): the same blocks and the same log, and asking logs nothing.
TEST_F(WorldTest, ChunksFilledAheadJoinAtTheirFirstTouchAsIfGeneratedThere) {
    auto play = [this](AheadWorld& made, bool askAhead, std::string& log) {
        std::vector<zb::Block> seen;
        auto touch = [&](unsigned cx, unsigned cy) {
            const zb::Block* chunk = made.getBlock(cx << 8, cy << 8);
            seen.insert(seen.end(), chunk, chunk + 65536);
        };
        touch(1, 1);
        if (askAhead) {
            made.generateAhead({{3, 5}, {4, 5}});
            made.generateAhead({{3, 5}, {9, 5}, {1, 1}});
        }
        log = takeLog();
        for (const auto& c : {std::make_pair(3u, 5u), {1u, 1u}, {4u, 5u}, {3u, 5u}, {6u, 6u}})
            touch(c.first, c.second);
        log += takeLog();
        return seen;
    };
    std::string plainLog, aheadLog;
    std::vector<zb::Block> plainBlocks, aheadBlocks;
    AheadWorld::sMaker = std::this_thread::get_id();
    AheadWorld::sFilledHere = AheadWorld::sFilledElsewhere = 0;
    {
        AheadWorld plain, ahead;
        plainBlocks = play(plain, false, plainLog);
        aheadBlocks = play(ahead, true, aheadLog);
    }
    EXPECT_EQ(AheadWorld::sFilledElsewhere, 3) << "3,5, 4,5 and 9,5, the last waited for as the world went";
    EXPECT_EQ(AheadWorld::sFilledHere, 4 + 2) << "each chunk of the plain world, 1,1 and 6,6 of the other";
    EXPECT_EQ(aheadLog, plainLog);
    EXPECT_EQ(std::count(plainLog.begin(), plainLog.end(), '\n'), 4);
    EXPECT_TRUE(aheadBlocks == plainBlocks);
}

// A chunk filled ahead joins the world at its first getBlock, so findBlock does not see it before.
TEST_F(WorldTest, FindBlockDoesNotSeeAChunkFilledAheadBeforeItsFirstTouch) {
    AheadWorld ahead;
    ahead.generateAhead({{3, 5}});
    EXPECT_EQ(ahead.findBlock(3 << 8, 5 << 8), nullptr);
    EXPECT_EQ(takeLog(), "");
    zb::Block* joined = ahead.getBlock(3 << 8, 5 << 8);
    EXPECT_NE(takeLog().find("Generating chunk 3,5\n"), std::string::npos);
    EXPECT_EQ(ahead.findBlock(3 << 8, 5 << 8), joined);
}

// What the fill throws is thrown at the chunk's first touch, after its line, as generate's is;
// the chunks filled after it on the same thread are unharmed.
TEST_F(WorldTest, AFillThatThrowsAheadThrowsAtTheFirstTouch) {
    AheadWorld throwing;
    throwing.generateAhead({{6, 6}, {7, 7}, {8, 8}});
    EXPECT_EQ(takeLog(), "");
    EXPECT_THROW(throwing.getBlock(7 << 8, 7 << 8), std::runtime_error);
    EXPECT_NE(takeLog().find("Generating chunk 7,7\n"), std::string::npos);
    EXPECT_EQ(*throwing.getBlock(8 << 8, 8 << 8), (zb::Block{8, 1})) << "the chunk after it is filled";
}

// Escaping, it is the game's one FATAL line and status 1, though thrown on the thread that filled
// the chunk ahead.
TEST(WorldDeath, AFillThatThrowsAheadIsOneFatalLineAndStatusOne) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::logUncaughtExceptionsAsFatal();
            AheadWorld world;
            world.generateAhead({{7, 7}});
            try {
                world.getBlock(7 << 8, 7 << 8);
            } catch (...) {
                std::terminate();  // what the runtime does when no handler is found
            }
        },
        ::testing::ExitedWithCode(1),
        "^DEBUG - world\\.cpp\\([0-9]+\\): Generating chunk 7,7\n"
        "FATAL - uncaught\\.cpp\\([0-9]+\\): Uncaught exception std::runtime_error: chunk 7,7 cannot be made\n$");
}

TEST(ChunkIndexTest, FindsEveryChunkAmongThousandsAndNothingElse) {
    std::vector<zb::Chunk> chunks(5000);
    zb::ChunkIndex index;
    auto coordinates = [](unsigned k) {
        // rows, columns and the ends of the range, where keys differ in few bits
        unsigned cx = k % 3 == 0 ? k : k % 3 == 1 ? 0xFFFFFF - k : 0x800000;
        unsigned cy = k % 3 == 2 ? 0x47FFFF - k : k % 7;
        return std::make_pair(cx, cy);
    };
    for (unsigned k = 0; k < chunks.size(); ++k) {
        auto c = coordinates(k);
        ASSERT_EQ(index.find(c.first, c.second), nullptr) << k;
        index.insert(c.first, c.second, &chunks[k]);
    }
    for (unsigned k = 0; k < chunks.size(); ++k) {
        auto c = coordinates(k);
        EXPECT_EQ(index.find(c.first, c.second), &chunks[k]) << k;
    }
    EXPECT_EQ(index.find(0x123456, 0x654321), nullptr);
    EXPECT_EQ(index.find(1, 1), nullptr);
}

}  // namespace
