#pragma once

#include <cstddef>

namespace game {

// The numbers a phone draws a throw's path with: point i lies near start + v·tᵢ + ½g·tᵢ², with
// tᵢ = i × spacing. The server checks each sent path against the arc of what was thrown.
struct ThrowArc {
    float speed = 0;    // launch speed along the aim
    float gravity = 0;  // vertical acceleration (negative: down)
    float spacing = 0;  // seconds between two points
    std::size_t minPoints = 2;
    std::size_t maxPoints = 128;
};

// The hand-thrown grenade's arc.
inline constexpr ThrowArc GrenadeArc{16.0f, -4.91f, 0.3f, 2, 128};
// The satchel charge's arc (the engine's gravity).
inline constexpr ThrowArc SatchelArc{6.0f, -9.81f, 0.3f, 2, 128};
// The bow's arrow path: the bow's launch speed, the engine's gravity, a point each 0.05 s.
inline constexpr ThrowArc ArrowArc{50.0f, -9.81f, 0.05f, 1, 128};

}  // namespace game
