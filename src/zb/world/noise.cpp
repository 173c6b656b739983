/*
 * Evaluates gradient noise from a permutation table, sums it into octaves, and turns rand into
 * uniform and normal numbers. The noise functions all end in pnoise, which has noiseTable fill the
 * shared table on first use and then only reads it, so equal arguments give equal results. The
 * random functions share rand's state, and randomN also keeps a spare value between calls, so
 * their results depend on call order.
 */
#include "zb/world/noise.h"

#include <cmath>
#include <cstdlib>

namespace {

const int permutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Holds the 256 values twice, so that a sum such as p[X] + Y, at most 255 + 255, and the entry
// after it, 511, can be indexed without wrapping.
int p[512];
bool init = false;

bool use_last = false;
double y2 = 0.0;

// rand() scaled to [0, 1] by its real maximum: glibc's rand goes up to 2^31 - 1, not 32767, so
// dividing by 32767 would spread "unit" values up to 65538 and the polar method would never
// find a point inside the unit circle.
double randUnit() { return std::rand() / static_cast<double>(RAND_MAX); }

}  // namespace

void init_noise() {
    for (int i = 0; i < 256; ++i) p[i] = p[i + 256] = permutation[i];
}

double pnoise(double x, double y, double z) {
    zb::noiseTable();
    // floor comes before the cast because a cast alone rounds toward zero: x = -0.25 gives floor
    // -1, cell 255 and fraction 0.75, so the lattice runs evenly through zero.
    int X = static_cast<int>(std::floor(x)) & 255;
    int Y = static_cast<int>(std::floor(y)) & 255;
    int Z = static_cast<int>(std::floor(z)) & 255;
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    double u = fade(x), v = fade(y), w = fade(z);
    int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    int B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    return lerp(w,
                lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                     lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
                lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                     lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
}

namespace zb {

const int* noiseTable() {
    if (!init) {
        init_noise();
        init = true;
    }
    return p;
}

double noise(double x) { return pnoise(x, 0.0, 0.0); }
double noise(double x, double y) { return pnoise(x, y, 0.0); }
double noise(double x, double y, double z) { return pnoise(x, y, z); }

// With n = 4 and w = 1 the loop runs for k = 2 and 3, giving weights 1, 1 and 0.5 at frequencies
// 1, 2 and 4; w never scales the first term.
double fracSum(double x, double y, double z, int n, double w) {
    double sum = pnoise(x, y, z);
    double f = 2.0, a = w;
    for (int k = 2; k < n; ++k) {
        sum += a * pnoise(f * x, f * y, f * z);
        a *= 0.5;
        f *= 2.0;
    }
    return sum;
}

double turbulence(double x, double y, double z, int n, double w) {
    double sum = std::fabs(pnoise(x, y, z));
    double f = 2.0, a = w;
    for (int k = 2; k < n; ++k) {
        sum += a * std::fabs(pnoise(f * x, f * y, f * z));
        a *= 0.5;
        f *= 2.0;
    }
    return sum;
}

double random() { return randUnit(); }
double random(double a) { return a * randUnit(); }
double random(double a, double b) { return a + (b - a) * randUnit(); }

// If the flag stayed set, the next randomN would return a spare drawn before the reseed and the
// sequence would not repeat.
void restartRandom(unsigned seed) {
    std::srand(seed);
    use_last = false;
}

double randomN(double mean, double sd) {
    if (use_last) {
        use_last = false;
        return mean + sd * y2;
    }
    double x1, x2, s;
    do {
        x1 = 2.0 * randUnit() - 1.0;
        x2 = 2.0 * randUnit() - 1.0;
        s = x1 * x1 + x2 * x2;
    } while (s >= 1.0);
    double f = std::sqrt(-2.0 * std::log(s) / s);
    // The spare is kept unscaled, so the call that uses it applies its own mean and sd. For x1 =
    // x2 = 0.5, s is 0.5 and f about 1.665, putting both values about 0.83 sd above the mean.
    y2 = x2 * f;
    use_last = true;
    return mean + sd * x1 * f;
}

bool approx(double a, double b, double eps) { return eps > std::fabs(a - b); }

}  // namespace zb
