#pragma once

#include <cstdint>

namespace game {

// The part of a character's body a hit box covers and a piece of armour protects.
enum class BodyType : std::int32_t { None = 0, Head = 1, Body = 2, Leg = 3, Feet = 4 };

}  // namespace game
