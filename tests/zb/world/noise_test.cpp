/*
 * Checks the noise functions behind the terrain and the random helpers. The wrappers and sums are
 * compared with plain pnoise calls, and the faster plane versions with both. Most comparisons are
 * exact, so a change in the order of floating-point steps can fail them. The random functions draw
 * from the C library's rand sequence, which the tests seed wherever they need to repeat it.
 */
#include "zb/world/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "zb/world/groundnoise.h"

namespace {

TEST(NoiseTest, ReferenceValueBitForBit) { EXPECT_EQ(pnoise(3.14, 42, 7), 0.13691995878400012); }

TEST(NoiseTest, ZeroAtLatticePointsOnly) {
    // The points include negative numbers and ones at and beyond 255, where a table lookup has to
    // wrap.
    const double points[][3] = {{0, 0, 0}, {1, 2, 3}, {-7, 300, 12}, {255, 256, -1}, {1e6, 0, 5}};
    for (const auto& q : points)
        EXPECT_EQ(pnoise(q[0], q[1], q[2]), 0.0) << q[0] << "," << q[1] << "," << q[2];
    EXPECT_NE(pnoise(0.5, 0.25, 0.0), 0.0);
    EXPECT_EQ(zb::noise(2.5), pnoise(2.5, 0, 0));
    EXPECT_EQ(zb::noise(2.5, 1.25), pnoise(2.5, 1.25, 0));
    EXPECT_EQ(zb::noise(2.5, 1.25, 10.0), pnoise(2.5, 1.25, 10.0));
}

// Counts below 3 give the first term alone, even 0. With count 4 the terms are taken at 1, 2 and 4
// times the position and weighted 1, w and w / 2, here 1, 0.6 and 0.3.
TEST(NoiseTest, FracSumCountsTermsPlusOne) {
    const double x = 1.3, y = -2.7, z = 0.45, w = 0.6;
    EXPECT_EQ(zb::fracSum(x, y, z, 0, w), pnoise(x, y, z));
    EXPECT_EQ(zb::fracSum(x, y, z, 2, w), pnoise(x, y, z));
    EXPECT_EQ(zb::fracSum(x, y, z, 3, 1.0), pnoise(x, y, z) + pnoise(2 * x, 2 * y, 2 * z));
    EXPECT_EQ(zb::fracSum(x, y, z, 4, w),
              pnoise(x, y, z) + w * pnoise(2 * x, 2 * y, 2 * z) + w / 2 * pnoise(4 * x, 4 * y, 4 * z));
    double turbulence = std::fabs(pnoise(x, y, z)) + w * std::fabs(pnoise(2 * x, 2 * y, 2 * z));
    EXPECT_EQ(zb::turbulence(x, y, z, 3, w), turbulence);
    // The two sums can differ only if some term is negative, so this shows that the chosen point
    // really tests the absolute values.
    EXPECT_NE(zb::turbulence(x, y, z, 3, w), zb::fracSum(x, y, z, 3, w));
}

// The generators' plane noise must be pnoise on an integer z plane, bit for bit.
TEST(NoiseTest, PlaneNoiseEqualsPnoise) {
    const int* p = zb::noiseTable();
    // The fixed seed makes a failing point come back on the next run.
    std::srand(7);
    for (int k = 0; k < 20000; ++k) {
        double x = zb::random(-300.0, 3e8), y = zb::random(-300.0, 3e8);
        int z = k % 2 ? 10 : 0;
        double expected = pnoise(x, y, z);
        ASSERT_EQ(zb::planeNoise(p, zb::noiseAxis(x), zb::noiseAxis(y), z), expected)
            << x << "," << y << "," << z;
        // planeFracSum takes no z, so it can be compared only on the plane z = 0.
        if (z == 0) {
            ASSERT_EQ(zb::planeFracSum(p, x, y, 4, 1.0), zb::fracSum(x, y, 0.0, 4, 1.0)) << x << "," << y;
        }
    }
}

TEST(RandomTest, RangesAndApprox) {
    for (int k = 0; k < 2000; ++k) {
        // The last call passes its bounds in reverse and must still stay between 1 and 2.
        double r = zb::random(), a = zb::random(3.0), b = zb::random(2.0, 1.0);
        EXPECT_TRUE(r >= 0 && r <= 1) << r;
        EXPECT_TRUE(a >= 0 && a <= 3) << a;
        EXPECT_TRUE(b >= 1 && b <= 2) << b;
    }
    // The difference must be strictly below the tolerance: 0 is not below 0, nor 0.5 below 0.5.
    EXPECT_FALSE(zb::approx(1.0, 1.0, 0.0));
    EXPECT_TRUE(zb::approx(1.0, 1.05, 0.1));
    EXPECT_FALSE(zb::approx(1.0, 1.5, 0.5));
    EXPECT_TRUE(zb::approx(-2.0, -2.1, 0.2));
}

// The rand values the polar method takes for one pair, and the pair's two results.
struct PolarPair {
    int consumed = 0;
    double first = 0, second = 0;
};

// Works out independently what randomN should return. Two values become a point in the square from
// -1 to 1; points outside the unit circle are thrown away but still count as consumed.
PolarPair expectedPair(const std::vector<int>& values) {
    PolarPair pair;
    for (;;) {
        double x1 = 2.0 * values[pair.consumed] / RAND_MAX - 1,
               x2 = 2.0 * values[pair.consumed + 1] / RAND_MAX - 1;
        pair.consumed += 2;
        double s = x1 * x1 + x2 * x2;
        if (s < 1) {
            double f = std::sqrt(-2 * std::log(s) / s);
            pair.first = x1 * f;
            pair.second = x2 * f;
            return pair;
        }
    }
}

// The only test that calls randomN: its cached spare is process-wide.
TEST(RandomTest, RandomNTakesAPairThenReturnsItsSpare) {
    // Each round calls randomN twice, which uses up the spare, so the next seed starts with a
    // fresh pair. An odd number of calls would carry a spare over into the next round.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        std::vector<int> values(64);
        for (int& v : values) v = std::rand();
        PolarPair pair = expectedPair(values);

        std::srand(seed);
        EXPECT_EQ(zb::randomN(0.0, 1.0), pair.first);
        EXPECT_EQ(zb::randomN(10.0, 2.0), 10.0 + 2.0 * pair.second);
        EXPECT_EQ(std::rand(), values[pair.consumed]);  // the second call took nothing
    }
}

}  // namespace
