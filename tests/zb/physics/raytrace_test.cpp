/*
 * Checks the grid walk that cuts a straight line into one segment per unit cell and hands the
 * segments, in travel order, to a visitor. One table of walks drives two tests: the first compares
 * every segment with worked values, the second compares only the cells, using a visitor that takes
 * coordinates. Separate tests cover the slope fields, stopping the walk early, and the printed
 * forms of segments and intersection results.
 */
#include "zb/physics/raytrace.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

namespace {

using zb::Segment;

// Start and end are offsets within the cell, not world coordinates. Edges are bits: 1 towards
// higher y, 2 higher x, 4 lower y, 8 lower x, and 0 where the line begins or ends inside the cell.
struct ExpectedSegment {
    int x, y;
    double sdx, sdy, edx, edy;
    int type;
    int se, ee;
};

struct WalkCase {
    const char* name;
    double x0, y0, x1, y1;
    std::vector<ExpectedSegment> segments;
};

std::vector<Segment> segmentsOf(const WalkCase& c) {
    std::vector<Segment> out;
    zb::raytrace(c.x0, c.y0, c.x1, c.y1, [&](const Segment& s) {
        // Returning true would end the walk after this segment, so false is needed to collect the
        // whole path.
        out.push_back(s);
        return false;
    });
    return out;
}

std::vector<std::pair<int, int>> cellsOf(const WalkCase& c) {
    std::vector<std::pair<int, int>> out;
    // This visitor returns nothing, so it has no way to stop the walk.
    zb::raytrace(c.x0, c.y0, c.x1, c.y1, [&](int x, int y) { out.emplace_back(x, y); });
    return out;
}

// Going west from x 0.25 to -0.75 while y falls by 0.5, the line meets x = 0 at y = 0.75 - 0.25 *
// 0.5 = 0.625. Cells are found by rounding down, so -0.75 lies in cell -1 at offset 0.25. Through
// an exact corner the x step comes first, which gives cell (1, 0) a segment of zero length.
const WalkCase WALKS[] = {
    {"inside one cell", 0.2, 0.3, 0.7, 0.6, {{0, 0, 0.2, 0.3, 0.7, 0.6, Segment::PARTIAL, 0, 0}}},
    {"three cells east",
     0.5,
     0.5,
     2.5,
     0.5,
     {{0, 0, 0.5, 0.5, 1.0, 0.5, Segment::OUT, 0, 2},
      {1, 0, 0.0, 0.5, 1.0, 0.5, Segment::INOUT, 8, 2},
      {2, 0, 0.0, 0.5, 0.5, 0.5, Segment::IN, 8, 0}}},
    {"through an exact corner x first",
     0.5,
     0.5,
     1.5,
     1.5,
     {{0, 0, 0.5, 0.5, 1.0, 1.0, Segment::OUT, 0, 2},
      {1, 0, 0.0, 1.0, 0.0, 1.0, Segment::INOUT, 8, 1},
      {1, 1, 0.0, 0.0, 0.5, 0.5, Segment::IN, 4, 0}}},
    {"down and to the west",
     0.25,
     0.75,
     -0.75,
     0.25,
     {{0, 0, 0.25, 0.75, 0.0, 0.625, Segment::OUT, 0, 8},
      {-1, 0, 1.0, 0.625, 0.25, 0.25, Segment::IN, 2, 0}}},
    {"straight down two cells",
     0.3,
     1.5,
     0.3,
     -0.5,
     {{0, 1, 0.3, 0.5, 0.3, 0.0, Segment::OUT, 0, 4},
      {0, 0, 0.3, 1.0, 0.3, 0.0, Segment::INOUT, 1, 4},
      {0, -1, 0.3, 1.0, 0.3, 0.5, Segment::IN, 1, 0}}},
    {"steep up and to the east",
     0.5,
     0.5,
     0.9,
     1.7,
     {{0, 0, 0.5, 0.5, 0.5 + 0.5 / 3.0, 1.0, Segment::OUT, 0, 1},
      {0, 1, 0.5 + 0.5 / 3.0, 0.0, 0.9, 0.7, Segment::IN, 4, 0}}},
};

TEST(RaytraceTest, SegmentsOfEachCellInOrder) {
    for (const WalkCase& c : WALKS) {
        SCOPED_TRACE(c.name);
        std::vector<Segment> got = segmentsOf(c);
        // Must be fatal, because the loop indexes the expected list by the size of the result.
        ASSERT_EQ(got.size(), c.segments.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedSegment& e = c.segments[i];
            EXPECT_EQ(got[i].x, e.x);
            EXPECT_EQ(got[i].y, e.y);
            EXPECT_NEAR(got[i].sdx, e.sdx, 1e-12);
            EXPECT_NEAR(got[i].sdy, e.sdy, 1e-12);
            EXPECT_NEAR(got[i].edx, e.edx, 1e-12);
            EXPECT_NEAR(got[i].edy, e.edy, 1e-12);
            EXPECT_EQ(got[i].type, e.type);
            EXPECT_EQ(got[i].se, e.se);
            EXPECT_EQ(got[i].ee, e.ee);
            // Each segment carries the vector of the whole line, not of its own piece.
            EXPECT_DOUBLE_EQ(got[i].rayX, c.x1 - c.x0);
            EXPECT_DOUBLE_EQ(got[i].rayY, c.y1 - c.y0);
        }
    }
}

TEST(RaytraceTest, PlainWalkVisitsTheSameCells) {
    for (const WalkCase& c : WALKS) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> expected;
        for (const ExpectedSegment& e : c.segments) expected.emplace_back(e.x, e.y);
        EXPECT_EQ(cellsOf(c), expected);
    }
}

TEST(RaytraceTest, SlopesCarrySignAndInfinity) {
    std::vector<Segment> got = segmentsOf({"", 0.5, 0.5, -1.5, 0.5, {}});
    ASSERT_EQ(got.size(), 3u);
    // The line runs west with no change in y, yet the infinity is positive.
    EXPECT_EQ(got[0].dxdy, std::numeric_limits<double>::infinity());
    EXPECT_EQ(got[0].dydx, 0.0);
    got = segmentsOf({"", 0.5, 0.5, 0.0, -0.5, {}});
    ASSERT_EQ(got.size(), 2u);
    // The line moves by (-0.5, -1). Plain quotients would be 0.5 and 2, so each slope takes the
    // sign of its numerator alone.
    EXPECT_DOUBLE_EQ(got[0].dxdy, -0.5);
    EXPECT_DOUBLE_EQ(got[0].dydx, -2.0);
}

TEST(RaytraceTest, VisitorStopsTheWalk) {
    int visited = 0;
    zb::raytrace(0.5, 0.5, 5.5, 0.5, [&](const Segment& s) {
        ++visited;
        // Cells 0, 1 and 2 are visited: the one that asks to stop still counts.
        return s.x == 2;
    });
    EXPECT_EQ(visited, 3);
}

TEST(SegmentTest, StreamFormats) {
    std::vector<Segment> got = segmentsOf(WALKS[1]);
    std::ostringstream out;
    // The trailing number prints as 0.12 because printing a segment leaves the stream's precision
    // at 2.
    out << got[0] << " " << got[1] << " " << 0.123456;
    EXPECT_EQ(out.str(),
              "Segment{x=0,y=0,sdx=0.5,sdy=0.5,edx=1,edy=0.5,type=out,se=0,ee=2} "
              "Segment{x=1,y=0,sdx=0,sdy=0.5,edx=1,edy=0.5,type=inout,se=8,ee=2} 0.12");
    Segment odd;
    // A type outside the known ones is printed as "in".
    odd.type = 7;
    out.str("");
    out << odd;
    EXPECT_NE(out.str().find(",type=in,"), std::string::npos) << out.str();

    zb::IntersectionResult r;
    r.sc = true;
    r.edx = -0.25;
    out.str("");
    out << r;
    EXPECT_EQ(out.str(), "IntersectionResult{sc=1,ec=0,edx=-0.25,edy=0}");
    out.str("");
    out << std::boolalpha << r;
    EXPECT_EQ(out.str(), "IntersectionResult{sc=true,ec=false,edx=-0.25,edy=0}");
}

}  // namespace
