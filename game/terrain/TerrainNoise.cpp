/*
 * Turns lattice coordinates and a seed into repeatable pseudo-random values. Fractal adds up
 * octaves of Value, which blends the hashed values of the four lattice corners around the point.
 * Nothing is stored, so a result depends on the arguments alone and calls may come in any order.
 */
#include "game/terrain/TerrainNoise.hpp"

#include <cmath>

namespace game {

std::uint32_t TerrainNoise::Hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h ^= static_cast<std::uint32_t>(z) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits: the largest result is 16777215 / 16777216, so 1 is never reached.
double TerrainNoise::Unit(std::uint32_t hash) {
    return static_cast<double>(hash >> 8) / 16777216.0;
}

double TerrainNoise::Value(double x, double z, double wavelength, std::uint32_t seed) {
    double u = x / wavelength;
    double v = z / wavelength;
    // floor, not a plain cast, keeps the cells even across zero: u = -0.5 gives cell -1 and tu =
    // 0.5, where truncation would give cell 0.
    double fu = std::floor(u);
    double fv = std::floor(v);
    auto i = static_cast<std::int32_t>(fu);
    auto j = static_cast<std::int32_t>(fv);
    double tu = u - fu;
    double tv = v - fv;
    // Quintic fade: continuous slope and curvature across lattice lines.
    double su = tu * tu * tu * (tu * (tu * 6 - 15) + 10);
    double sv = tv * tv * tv * (tv * (tv * 6 - 15) + 10);
    auto corner = [&](std::int32_t di, std::int32_t dj) {
        return Unit(Hash(i + di, j + dj, seed)) * 2 - 1;
    };
    double a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * su;
    double b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * su;
    return a + (b - a) * sv;
}

double TerrainNoise::Fractal(double x, double z, double wavelength, int octaves,
                             std::uint32_t seed) {
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    for (int o = 0; o < octaves; ++o) {
        // A different seed per octave keeps the layers from sharing one lattice of values.
        sum += Value(x, z, wavelength, seed + static_cast<std::uint32_t>(o) * 7919u) * amplitude;
        total += amplitude;
        amplitude *= 0.5;
        wavelength *= 0.5;
    }
    // Three octaves give a total of 1 + 0.5 + 0.25 = 1.75; octaves must be at least 1, or this
    // divides zero by zero.
    return sum / total;
}

double TerrainNoise::SmoothStep(double edge0, double edge1, double v) {
    double t = (v - edge0) / (edge1 - edge0);
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t * t * (3 - 2 * t);
}

}  // namespace game
