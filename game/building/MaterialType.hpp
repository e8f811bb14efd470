#pragma once

#include <cstdint>

namespace game {

// A door's material; it picks the wooden-door or metal-door damage of the attacking item.
enum class MaterialType : std::int32_t { None = 0, Wood = 1, Metal = 2 };

}  // namespace game
