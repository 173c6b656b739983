#pragma once
// The ground noise of both terrain generators, fast and bit for bit the same as the plain
// formula: for the cell (X, Y), xs = X / 256, ys = Y / 256, the warp p = noise(2xs, 2ys) and
// q = noise(2xs, 2ys, 10), then fracSum(8xs + p, 8ys + q, 0, n, 1.0).
//
// Every pnoise here has an integer z, so its z fraction is 0, its fade w is 0 and the outer
// lerp(w, a, b) = a + 0 (b - a) is a: only the z = Z plane's four gradients count, and each
// gradient's z term is 0. The results equal the full formula's up to the sign of a zero, which
// no threshold test can see. The warp's lattice axes depend on one coordinate only, so they are
// computed once per column and once per row of a chunk.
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

// The gradients of pnoise's plane z = 0, 10, ... as (gx, gy) per hash table entry: with a zero z
// term the reference gradient of hash h is gx x + gy y, where a zero weight adds 0.
struct PlaneGradients {
    double gx[512];
    double gy[512];
};

inline const PlaneGradients& planeGradients() {
    static const PlaneGradients gradients = [] {
        static constexpr double GX[16] = {1, -1, 1, -1, 1, -1, 1, -1, 0, 0, 0, 0, 1, 0, -1, 0};
        static constexpr double GY[16] = {1, 1, -1, -1, 0, 0, 0, 0, 1, -1, 1, -1, 1, -1, 1, -1};
        const int* p = noiseTable();
        PlaneGradients g;
        for (int k = 0; k < 512; ++k) {
            g.gx[k] = GX[p[k] & 15];
            g.gy[k] = GY[p[k] & 15];
        }
        return g;
    }();
    return gradients;
}

// The gradients at the four corners of one lattice cell of a plane: (0,0), (1,0), (0,1), (1,1).
struct CellCorners {
    double gx[4];
    double gy[4];
};

inline CellCorners cellCorners(const int* p, const PlaneGradients& g, int cellX, int cellY, int z) {
    int A = p[cellX] + cellY, B = p[cellX + 1] + cellY;
    int c00 = p[A] + z, c10 = p[B] + z, c01 = p[A + 1] + z, c11 = p[B + 1] + z;
    return {{g.gx[c00], g.gx[c10], g.gx[c01], g.gx[c11]}, {g.gy[c00], g.gy[c10], g.gy[c01], g.gy[c11]}};
}

// pnoise inside the lattice cell of the corners, at fractions (ax.f, ay.f).
inline double cornerNoise(const CellCorners& c, const NoiseAxis& ax, const NoiseAxis& ay) {
    double x = ax.f, y = ay.f;
    double g00 = c.gx[0] * x + c.gy[0] * y, g10 = c.gx[1] * (x - 1) + c.gy[1] * y;
    double g01 = c.gx[2] * x + c.gy[2] * (y - 1), g11 = c.gx[3] * (x - 1) + c.gy[3] * (y - 1);
    return ::lerp(ay.fade, ::lerp(ax.fade, g00, g10), ::lerp(ax.fade, g01, g11));
}

// pnoise(x, y, z) for an integer z in [0, 255], from the axes of x and y.
inline double planeNoise(const int* p, const NoiseAxis& ax, const NoiseAxis& ay, int z) {
    return cornerNoise(cellCorners(p, planeGradients(), ax.cell, ay.cell, z), ax, ay);
}

inline double planeNoise(const int* p, double x, double y) {
    return planeNoise(p, noiseAxis(x), noiseAxis(y), 0);
}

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

// Two lanes of doubles: plain SSE2 arithmetic, each lane rounded exactly as a scalar would be.
typedef double Pair __attribute__((vector_size(16)));
typedef int IntPair __attribute__((vector_size(8)));

// pnoise(f sx[j], f sy[j], 0) for j = 0..count-1 (count even, f * sx[j] and f * sy[j] below
// 2^31 in size), two cells at a time, handed to
// add(j, value). The lattice lookups are per lane; the arithmetic is the scalar formula's.
template <typename Add>
void planeNoiseRun(const int* p, const PlaneGradients& g, const double* sx, const double* sy, unsigned count,
                   double f, Add add) {
    const Pair one = {1.0, 1.0};
    for (unsigned j = 0; j < count; j += 2) {
        Pair x = Pair{sx[j], sx[j + 1]} * f, y = Pair{sy[j], sy[j + 1]} * f;
        IntPair ix = __builtin_convertvector(x, IntPair), iy = __builtin_convertvector(y, IntPair);
        Pair fx = __builtin_convertvector(ix, Pair), fy = __builtin_convertvector(iy, Pair);
        // floor: one less where truncation went up
        fx -= (x < fx) ? one : Pair{0.0, 0.0};
        fy -= (y < fy) ? one : Pair{0.0, 0.0};
        Pair u = x - fx, v = y - fy;
        IntPair cx = __builtin_convertvector(fx, IntPair) & 255,
                cy = __builtin_convertvector(fy, IntPair) & 255;
        CellCorners c0 = cellCorners(p, g, cx[0], cy[0], 0), c1 = cellCorners(p, g, cx[1], cy[1], 0);
        Pair gx[4] = {{c0.gx[0], c1.gx[0]}, {c0.gx[1], c1.gx[1]}, {c0.gx[2], c1.gx[2]}, {c0.gx[3], c1.gx[3]}};
        Pair gy[4] = {{c0.gy[0], c1.gy[0]}, {c0.gy[1], c1.gy[1]}, {c0.gy[2], c1.gy[2]}, {c0.gy[3], c1.gy[3]}};
        Pair fu = u * u * u * (u * (u * 6 - 15) + 10), fv = v * v * v * (v * (v * 6 - 15) + 10);
        Pair u1 = u - 1, v1 = v - 1;
        Pair g00 = gx[0] * u + gy[0] * v, g10 = gx[1] * u1 + gy[1] * v;
        Pair g01 = gx[2] * u + gy[2] * v1, g11 = gx[3] * u1 + gy[3] * v1;
        Pair low = g00 + fu * (g10 - g00), high = g01 + fu * (g11 - g01);
        Pair noise = low + fv * (high - low);
        add(j, noise[0]);
        add(j + 1, noise[1]);
    }
}

// The ground noise with n terms for every cell of the chunk, a column at a time: calls
// fill(i, xs, ys, v) for local column i, with xs = X / 256 of the column and, for each of the 256
// rows j, ys[j] = Y / 256 and the noise v[j]. The warp's lattice cells are 128 blocks wide and
// start at the chunk's corner, so each column meets two of them, whose corner gradients are
// looked up once. A column is done an octave at a time over all its rows, which keeps the loops
// short and their iterations independent.
template <typename FillColumn>
void fillGround(Chunk& chunk, int n, FillColumn fill) {
    const int* p = noiseTable();
    const PlaneGradients& g = planeGradients();
    double ys[256];
    NoiseAxis rowAxes[256];
    for (unsigned j = 0; j < 256; ++j) {
        ys[j] = static_cast<double>(chunk.cy * 256 + j) * 0.00390625;
        rowAxes[j] = noiseAxis(2 * ys[j]);
    }
    double sx[256], sy[256], sum[256];
    for (unsigned i = 0; i < 256; ++i) {
        double xs = static_cast<double>(chunk.cx * 256 + i) * 0.00390625;
        NoiseAxis columnAxis = noiseAxis(2 * xs);
        for (unsigned half = 0; half < 2; ++half) {
            int cellY = rowAxes[half * 128].cell;
            CellCorners warpX = cellCorners(p, g, columnAxis.cell, cellY, 0);
            CellCorners warpY = cellCorners(p, g, columnAxis.cell, cellY, 10);
            for (unsigned j = half * 128; j < half * 128 + 128; ++j) {
                sx[j] = 8 * xs + cornerNoise(warpX, columnAxis, rowAxes[j]);
                sy[j] = 8 * ys[j] + cornerNoise(warpY, columnAxis, rowAxes[j]);
            }
        }
        planeNoiseRun(p, g, sx, sy, 256, 1.0, [&](unsigned j, double v) { sum[j] = v; });
        double f = 2.0, a = 1.0;
        for (int k = 2; k < n; ++k) {
            planeNoiseRun(p, g, sx, sy, 256, f, [&](unsigned j, double v) { sum[j] += a * v; });
            a *= 0.5;
            f *= 2.0;
        }
        fill(i, xs, ys, sum);
    }
}

}  // namespace zb
