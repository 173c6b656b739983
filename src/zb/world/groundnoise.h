#pragma once
// The ground noise of both terrain generators, fast and bit for bit the same as the plain
// formula: for the cell (X, Y), xs = X / 256, ys = Y / 256, the warp p = noise(2xs, 2ys) and
// q = noise(2xs, 2ys, 10), then fracSum(8xs + p, 8ys + q, 0, n, 1.0).
//
// Every pnoise here has an integer z, so its z fraction is 0, its fade w is 0 and the outer
// lerp(w, a, b) = a + 0 (b - a) is a: only the z = Z plane's four gradients count, and each
// gradient's z term is 0. With z = 0 the reference gradient is gx x + gy y for the table
// below (a zero weight adds 0). The results equal the full formula's up to the sign of a zero,
// which no threshold test can see. The warp's lattice axes depend on one coordinate only, so
// they are computed once per column and once per row of a chunk.
#include <cmath>

#include "zb/world/noise.h"
#include "zb/world/world.h"

namespace zb {

// One coordinate's lattice cell (& 255), its fraction and the fraction's fade.
struct NoiseAxis {
    int cell;
    double f;
    double fade;
};

// For |x| < 2^31: floor without a library call.
inline NoiseAxis noiseAxis(double x) {
    int i = static_cast<int>(x);
    if (x < i) --i;
    double f = x - i;
    return {i & 255, f, ::fade(f)};
}

inline double planeGrad(int hash, double x, double y) {
    static constexpr double GX[16] = {1, -1, 1, -1, 1, -1, 1, -1, 0, 0, 0, 0, 1, 0, -1, 0};
    static constexpr double GY[16] = {1, 1, -1, -1, 0, 0, 0, 0, 1, -1, 1, -1, 1, -1, 1, -1};
    int h = hash & 15;
    return GX[h] * x + GY[h] * y;
}

// pnoise(x, y, z) for an integer z in [0, 255], from the axes of x and y.
inline double planeNoise(const int* p, const NoiseAxis& ax, const NoiseAxis& ay, int z) {
    int A = p[ax.cell] + ay.cell, B = p[ax.cell + 1] + ay.cell;
    int AA = p[A] + z, AB = p[A + 1] + z, BA = p[B] + z, BB = p[B + 1] + z;
    double x = ax.f, y = ay.f;
    return ::lerp(ay.fade, ::lerp(ax.fade, planeGrad(p[AA], x, y), planeGrad(p[BA], x - 1, y)),
                  ::lerp(ax.fade, planeGrad(p[AB], x, y - 1), planeGrad(p[BB], x - 1, y - 1)));
}

inline double planeNoise(const int* p, double x, double y) { return planeNoise(p, noiseAxis(x), noiseAxis(y), 0); }

// fracSum(x, y, 0, n, w).
inline double planeFracSum(const int* p, double x, double y, int n, double w) {
    double sum = planeNoise(p, x, y);
    double f = 2.0, a = w;
    for (int k = 2; k < n; ++k) {
        sum += a * planeNoise(p, f * x, f * y);
        a *= 0.5;
        f *= 2.0;
    }
    return sum;
}

// Calls block(v, xs, ys) for every cell of the chunk, v being the ground noise with n terms,
// and stores the Block it returns.
template <typename BlockFor>
void fillGround(Chunk& chunk, int n, BlockFor block) {
    const int* p = noiseTable();
    double ys[256];
    NoiseAxis rowAxes[256];
    for (unsigned j = 0; j < 256; ++j) {
        ys[j] = static_cast<double>(chunk.cy * 256 + j) * 0.00390625;
        rowAxes[j] = noiseAxis(2 * ys[j]);
    }
    for (unsigned i = 0; i < 256; ++i) {
        double xs = static_cast<double>(chunk.cx * 256 + i) * 0.00390625;
        NoiseAxis columnAxis = noiseAxis(2 * xs);
        for (unsigned j = 0; j < 256; ++j) {
            double warpX = planeNoise(p, columnAxis, rowAxes[j], 0);
            double warpY = planeNoise(p, columnAxis, rowAxes[j], 10);
            double v = planeFracSum(p, 8 * xs + warpX, 8 * ys[j] + warpY, n, 1.0);
            chunk.at(i, j) = block(v, xs, ys[j]);
        }
    }
}

}  // namespace zb
