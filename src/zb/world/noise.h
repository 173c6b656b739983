#pragma once
// Coherent noise (improved Perlin noise, three-dimensional) and random numbers from the standard
// `rand` generator, which nothing seeds: every run makes the same world and the same flights.

// The improved-noise core, bit for bit: about [-1, 1], 0 at every integer lattice point.
// Fills its permutation table on the first call.
double pnoise(double x, double y, double z);
// Fills the working table from the permutation; pnoise does this itself.
void init_noise();
// The quintic ease curve t^3 (t (6t - 15) + 10).
inline double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
inline double lerp(double t, double a, double b) { return a + t * (b - a); }
// One of the twelve edge gradients, picked by the low four bits of hash, dotted with (x, y, z).
inline double grad(int hash, double x, double y, double z) {
    int h = hash & 15;
    double u = h < 8 ? x : y;
    double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

namespace zb {

// pnoise's working table, 512 entries, filled if it was not yet.
const int* noiseTable();

double noise(double x);
double noise(double x, double y);
double noise(double x, double y, double z);

// pnoise(p) plus n - 2 octaves: w pnoise(2p) + w/2 pnoise(4p) + ...; n <= 2 gives pnoise(p) alone.
double fracSum(double x, double y, double z, int n, double w);
// fracSum over the absolute value of every term.
double turbulence(double x, double y, double z, int n, double w);

// rand() / RAND_MAX: in [0, 1], 1 exactly when rand returns its maximum.
double random();
// In [0, a].
double random(double a);
// Between a and b, whichever order they come in.
double random(double a, double b);
// Normally distributed (polar method); every second call returns the spare of the last pair.
double randomN(double mean, double sd);
// Starts the random sequence over from `seed`, as a new process does from 1: rand's seed, and no
// spare normal kept.
void restartRandom(unsigned seed);

// True when eps > |a - b|, strictly.
bool approx(double a, double b, double eps);

}  // namespace zb
