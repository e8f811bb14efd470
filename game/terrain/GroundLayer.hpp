#pragma once

#include <array>
#include <cstdint>

namespace game {

// The ground layers the terrain shader blends and the grass follows, in the order their
// weights are stored.
enum class GroundLayer : std::uint8_t { Grass = 0, Dirt = 1, Rock = 2, Sand = 3 };

inline constexpr int GroundLayerCount = 4;
inline constexpr std::array<const char*, GroundLayerCount> GroundLayerNames = {"grass", "dirt",
                                                                               "rock", "sand"};

// Weights of the four layers at one point, summing to 255.
using GroundWeights = std::array<std::uint8_t, GroundLayerCount>;

}  // namespace game
