/*
 * Traces a sensor's path through small worlds drawn as text and checks where, and on which edge,
 * it is stopped. The first tests fix worked results for full blocks, ramps, stairs and air. The
 * later ones treat the plain grid walk as the reference: a tracer passed to `raytrace` as its own
 * visitor must end in the same state as one that ran `trace()`, and must cause the same number of
 * chunks to be made. Each tracer is built for one path, run once, and then read through its public
 * fields.
 */
#include "zb/physics/sensortracer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "asciiworld.h"
#include "zb/physics/raytrace.h"

namespace {

using zbtest::AsciiWorld;
using zbtest::ORIGIN_X;
using zbtest::ORIGIN_Y;

// Places a position at a picture cell, with an offset inside that cell. The offset may be exactly
// 1, which puts the point on the cell's far edge.
zb::WorldPosition at(unsigned x, unsigned y, float dx, float dy) {
    return {ORIGIN_X + x, ORIGIN_Y + y, dx, dy};
}

// One dirt block with air all round it, at picture cell (1, 1).
AsciiWorld lonelyBlock() { return AsciiWorld({"...", ".#.", "..."}); }

TEST(SensorTracerTest, StartingInsideAFullBlockStopsAtOnce) {
    AsciiWorld world = lonelyBlock();
    zb::SensorGeometry g;
    zb::SensorTracer tracer(world, g, at(1, 1, 0.5f, 0.5f), at(2, 1, 0.5f, 0.5f));
    EXPECT_TRUE(tracer.trace());
    EXPECT_TRUE(tracer.startedInside);
    EXPECT_EQ(tracer.hitBlock, zb::BL_DIRT);
    // A start inside a block reports a stop but leaves the fraction at 1, the same value as an
    // unhindered path. Callers have to look at `startedInside` to tell the two apart.
    EXPECT_EQ(tracer.fraction, 1.0);
    EXPECT_EQ(tracer.correction[0], 0.0);
    EXPECT_EQ(tracer.correction[1], 0.0);
    EXPECT_EQ(tracer.edge, 0);
}

struct Entry {
    const char* name;
    zb::WorldPosition from, to;
    std::uint8_t edge;
    double faceX, faceY;  // the contact, relative to the picture origin
};

TEST(SensorTracerTest, EnteringAFullBlockFromEachSide) {
    // The diagonal path goes from (0.5, 0.75) to (1.5, 1.75). It crosses y = 1 at x = 0.75, so it
    // is already in cell (0, 1) when it reaches x = 1 at y = 1.25, and therefore enters the block
    // through its west side, not its south side.
    const Entry entries[] = {
        {"from the west", at(0, 1, 0.5f, 0.5f), at(1, 1, 0.75f, 0.5f), zb::EDGE_WEST, 1.0, 1.5},
        {"from the east", at(2, 1, 0.5f, 0.25f), at(1, 1, 0.5f, 0.25f), zb::EDGE_EAST, 2.0, 1.25},
        {"from the south", at(1, 0, 0.25f, 0.5f), at(1, 1, 0.25f, 0.5f), zb::EDGE_SOUTH, 1.25, 1.0},
        {"from the north", at(1, 2, 0.5f, 0.5f), at(1, 1, 0.5f, 0.5f), zb::EDGE_NORTH, 1.5, 2.0},
        {"diagonally from below left", at(0, 0, 0.5f, 0.75f), at(1, 1, 0.5f, 0.75f), zb::EDGE_WEST, 1.0,
         1.25},
    };
    AsciiWorld world = lonelyBlock();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        zb::SensorGeometry g;
        zb::SensorTracer tracer(world, g, e.from, e.to);
        ASSERT_TRUE(tracer.trace());
        EXPECT_FALSE(tracer.startedInside);
        EXPECT_EQ(tracer.edge, e.edge);
        // The origin is subtracted while the coordinates are still integers. The small difference
        // converts to float exactly, whereas a large block coordinate could lose its low digits.
        double endX = static_cast<float>(e.to.x - ORIGIN_X) + e.to.dx,
               endY = static_cast<float>(e.to.y - ORIGIN_Y) + e.to.dy;
        // The correction is added to the wanted end of the path, and the sum is the point of
        // contact.
        EXPECT_NEAR(endX + tracer.correction[0], e.faceX, 1e-6);
        EXPECT_NEAR(endY + tracer.correction[1], e.faceY, 1e-6);
        double startX = static_cast<float>(e.from.x - ORIGIN_X) + e.from.dx,
               startY = static_cast<float>(e.from.y - ORIGIN_Y) + e.from.dy;
        // The fraction is a ratio of squared lengths. From the west, the path is 1.25 long and
        // 0.25 of it, squared, is 0.0625; the expected value is 0.0625 / 1.5625 = 0.04 for a
        // contact a quarter unit along, but the face is 0.5 away, so it is 0.25 / 1.5625 = 0.16.
        double travelled = (e.faceX - startX) * (e.faceX - startX) + (e.faceY - startY) * (e.faceY - startY);
        EXPECT_NEAR(tracer.fraction, travelled / tracer.lengthSquared, 1e-6);
        // Only the sum is compared, so a contact at x = 2 may be held as cell 1 with offset 1 or
        // as cell 2 with offset 0.
        EXPECT_EQ(static_cast<float>(tracer.hitPosition.x - ORIGIN_X) + tracer.hitPosition.dx, e.faceX);
    }
}

TEST(SensorTracerTest, EndInsideARampIsPutBackOnItsFace) {
    AsciiWorld world({"...", "./.", "..."});
    zb::SensorGeometry g;
    // Within the ramp's cell the path comes in through the top at about (0.45, 1), above the
    // diagonal, and ends below it at (0.75, 0.25). It meets the diagonal near (0.607, 0.607).
    zb::SensorTracer tracer(world, g, at(1, 2, 0.25f, 0.5f), at(1, 1, 0.75f, 0.25f));
    ASSERT_TRUE(tracer.trace());
    EXPECT_FALSE(tracer.startedInside);
    // The stop is on the sloping face, which is not an edge of the cell, so no edge bit is set.
    EXPECT_EQ(tracer.edge, 0);
    EXPECT_EQ(tracer.hitBlock, zb::BL_DIRT_SLOPE);
    double x = 1.75 + tracer.correction[0], y = 1.25 + tracer.correction[1];
    EXPECT_NEAR(x - 1.0, y - 1.0, 1e-6);  // on the diagonal of the cell
    EXPECT_GT(tracer.fraction, 0.0);
    EXPECT_LT(tracer.fraction, 1.0);
    EXPECT_EQ(tracer.hitPosition.x, ORIGIN_X + 1);
    EXPECT_EQ(tracer.hitPosition.y, ORIGIN_Y + 1);
    EXPECT_NEAR(tracer.hitPosition.dx, x - 1.0, 1e-6);
    EXPECT_NEAR(tracer.hitPosition.dy, y - 1.0, 1e-6);
}

TEST(SensorTracerTest, RampEnteredThroughItsSolidSideStopsAtTheEdge) {
    AsciiWorld world({"...", "./.", "..."});
    zb::SensorGeometry g;
    // Heading west at height 0.25, the path meets the ramp's solid right side at x = 2, halfway
    // along. That is why the correction is 0.5 and the squared fraction 0.25.
    zb::SensorTracer tracer(world, g, at(2, 1, 0.5f, 0.25f), at(1, 1, 0.5f, 0.25f));
    ASSERT_TRUE(tracer.trace());
    EXPECT_EQ(tracer.edge, zb::EDGE_EAST);
    EXPECT_NEAR(tracer.correction[0], 0.5, 1e-6);
    EXPECT_NEAR(tracer.fraction, 0.25, 1e-6);
}

TEST(SensorTracerTest, StairStopsLikeASlope) {
    AsciiWorld slope({"...", "./.", "..."});
    AsciiWorld stair({"...", ".s.", "..."});
    zb::SensorGeometry g;
    g.flags = zb::EDGE_EAST;
    // Without this margin the path would end at (0.5, 0.5) in the cell, exactly on the face, which
    // counts as free. The margin of 0.25 is what makes both shapes stop the sensor.
    g.extents[zb::SensorGeometry::EAST] = 0.25f;
    zb::SensorTracer onSlope(slope, g, at(0, 2, 0.5f, 0.5f), at(1, 1, 0.5f, 0.5f));
    zb::SensorTracer onStair(stair, g, at(0, 2, 0.5f, 0.5f), at(1, 1, 0.5f, 0.5f));
    ASSERT_TRUE(onSlope.trace());
    ASSERT_TRUE(onStair.trace());
    EXPECT_EQ(onStair.edge, onSlope.edge);
    // Exact equality is intended here and below: both shapes have to give identical numbers, not
    // merely close ones.
    EXPECT_EQ(onStair.fraction, onSlope.fraction);
    EXPECT_EQ(onStair.correction[0], onSlope.correction[0]);
    EXPECT_EQ(onStair.correction[1], onSlope.correction[1]);
    EXPECT_LT(onSlope.fraction, 1.0);
}

TEST(SensorTracerTest, AirAndEmptyKindsNeverStop) {
    AsciiWorld world({"o.o", "..o", "o.."});
    zb::SensorGeometry g;
    // Start and end both lie in cells marked `o`, so this also shows that beginning in such a cell
    // is not taken as starting inside a block.
    zb::SensorTracer tracer(world, g, at(0, 0, 0.5f, 0.5f), at(2, 2, 0.5f, 0.5f));
    EXPECT_FALSE(tracer.trace());
    EXPECT_EQ(tracer.fraction, 1.0);
    zb::SensorTracer across(world, g, at(0, 2, 0.1f, 0.5f), at(2, 0, 0.9f, 0.5f));
    EXPECT_FALSE(across.trace());
}

}  // namespace

namespace {

// The tracer's outcome, field for field, as raw bits where they are numbers.
std::vector<std::uint64_t> outcome(const zb::SensorTracer& t, bool stopped) {
    // Comparing bits is stricter than comparing numbers: 0.0 and -0.0 differ, while two NaNs with
    // the same bits match. Float offsets widen to double without loss.
    auto bits = [](double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        return u;
    };
    return {stopped,
            t.hit,
            t.startedInside,
            t.hitBlock.type,
            t.hitBlock.subtype,
            t.hitPosition.x,
            t.hitPosition.y,
            bits(t.hitPosition.dx),
            bits(t.hitPosition.dy),
            bits(t.correction[0]),
            bits(t.correction[1]),
            bits(t.fraction),
            t.edge};
}

// Short and long paths from every kind of cell, starts on a cell's far edge (an offset of exactly
// 1, as a box edge can be) included: trace() gives what the whole walk over the same path gives.
TEST(SensorTracerTest, TraceGivesWhatTheWholeWalkGives) {
    AsciiWorld world({"..#..r.", "./..\\..", ".s.o.z.", "#..l..#", "......."});
    const float offsets[] = {0.0f, 0.125f, 0.5f, 0.875f, 0.999f, 1.0f};
    const int moves[] = {-1, 0, 1};
    int paths = 0, stopped = 0;
    // The outermost cells are left out as starts, so that a move of one cell in any direction
    // still ends inside the 7 by 5 picture. The loops make 5 * 3 * 36 * 9 = 4860 paths.
    for (unsigned x = 1; x < 6; ++x)
        for (unsigned y = 1; y < 4; ++y)
            for (float dx : offsets)
                for (float dy : offsets)
                    for (int mx : moves)
                        for (int my : moves) {
                            zb::WorldPosition from = at(x, y, dx, dy);
                            // A negative move wraps in unsigned arithmetic and comes out right, as
                            // 1 + (-1) gives 0. The end offsets are mixed from the start offsets
                            // and stay between 0.1 and 0.8, so the end never lies on a cell edge.
                            zb::WorldPosition to = at(x + mx, y + my, 0.3f * dy + 0.1f, 0.6f * dx + 0.2f);
                            zb::SensorGeometry g;
                            zb::SensorTracer quick(world, g, from, to), whole(world, g, from, to);
                            bool quickStopped = quick.trace();
                            // The tracer is the visitor, and its fields are read afterwards, so
                            // this run must start from a freshly built tracer just as `trace()`
                            // does.
                            zb::raytrace(whole.sx, whole.sy, whole.ex, whole.ey, whole);
                            SCOPED_TRACE(testing::Message() << x << "," << y << " " << dx << "," << dy
                                                            << " by " << mx << "," << my);
                            ASSERT_EQ(outcome(quick, quickStopped), outcome(whole, whole.hit));
                            ++paths;
                            stopped += quickStopped;
                        }
    // These two limits keep the comparison meaningful: between a tenth and nine tenths of the
    // paths must be stopped, or the picture exercises too little.
    EXPECT_GT(stopped, paths / 10) << "enough paths meet something";
    EXPECT_LT(stopped, paths - paths / 10) << "enough paths meet nothing";
}

}  // namespace

namespace {

// Counts the chunks the world has made.
class CountedWorld : public AsciiWorld {
public:
    using AsciiWorld::AsciiWorld;
    std::size_t chunkCount() const { return chunks.size(); }
};

// Paths that cross a chunk's corner, through air and into a block beyond it: trace() gives what
// the walk gives and makes no chunk the walk would not make (a cell the walk never visits may
// lie in a chunk nobody has touched).
TEST(SensorTracerTest, PathsOverAChunkCornerMakeOnlyTheWalksChunks) {
    // Picture cell (1, 1) is block (0x1000000, 0x1000000), the first of its chunk.
    const unsigned corner = 0x1000000;
    // `toX` and `toY` are counted in cells from the start cell, which is the last one before the
    // corner in both directions.
    struct Path {
        const char* name;
        float fromDx, fromDy;
        int toX, toY;
        float toDx, toDy;
    };
    // The first two paths reach y = 1 before x = 1 and pass through the upper left cell; the steep
    // one crosses at x of about 0.97. The shallow path reaches x = 1 first, at y of about 0.97,
    // and the corner path also takes its x step first, so both pass through the lower right cell.
    const Path paths[] = {
        {"up and right", 0.75f, 0.75f, 1, 1, 0.25f, 0.5f},
        {"up and right, steep", 0.9f, 0.5f, 1, 1, 0.1f, 0.9f},
        {"up and right, shallow", 0.5f, 0.9f, 1, 1, 0.9f, 0.1f},
        {"through the corner point", 0.5f, 0.5f, 1, 1, 0.5f, 0.5f},
    };
    // In the second picture the block fills the upper left cell, so it stops only the paths that
    // go up before they go right.
    for (const char* picture : {"..", "#."}) {
        for (const Path& p : paths) {
            SCOPED_TRACE(testing::Message() << p.name << " with '" << picture << "' above");
            // Each tracer needs a world of its own. In a shared one, chunks made by the first run
            // would already be there for the second and hide a difference.
            CountedWorld quickWorld({picture, ".."}, corner - 1, corner - 1),
                wholeWorld({picture, ".."}, corner - 1, corner - 1);
            zb::WorldPosition from{corner - 1, corner - 1, p.fromDx, p.fromDy};
            zb::WorldPosition to{corner - 1 + p.toX, corner - 1 + p.toY, p.toDx, p.toDy};
            zb::SensorGeometry g;
            zb::SensorTracer quick(quickWorld, g, from, to), whole(wholeWorld, g, from, to);
            bool quickStopped = quick.trace();
            zb::raytrace(whole.sx, whole.sy, whole.ex, whole.ey, whole);
            EXPECT_EQ(outcome(quick, quickStopped), outcome(whole, whole.hit));
            EXPECT_EQ(quickWorld.chunkCount(), wholeWorld.chunkCount());
        }
    }
}

}  // namespace
