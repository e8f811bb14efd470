#pragma once

#include <cstdint>

namespace game {

// Value noise on an integer-hashed lattice. Only +, -, *, / and floor are used on doubles, so
// the same inputs give the same bits on every IEEE machine (the library is built without
// floating-point contraction).
class TerrainNoise {
public:
    static std::uint32_t Hash(std::int32_t x, std::int32_t z, std::uint32_t seed);
    // Uniform in [0, 1) from a hash.
    static double Unit(std::uint32_t hash);
    // Smooth noise in [-1, 1] with features about `wavelength` units apart.
    static double Value(double x, double z, double wavelength, std::uint32_t seed);
    // Sum of `octaves` value noises, each at half the wavelength and half the amplitude of the
    // last, scaled back into [-1, 1].
    static double Fractal(double x, double z, double wavelength, int octaves, std::uint32_t seed);
    // 0 below `edge0`, 1 above `edge1`, a smooth ramp between.
    static double SmoothStep(double edge0, double edge1, double v);
};

}  // namespace game
