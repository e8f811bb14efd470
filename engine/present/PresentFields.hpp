#pragma once

#include <string_view>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// Authored forms that the generic field reader lacks: [x, y] and colours as [r, g, b(, a)] or
// "#RRGGBB(AA)".
bool ReadVec2(const FieldReader& fields, std::string_view name, Vec2& out);
bool ReadColor(const FieldReader& fields, std::string_view name, Color& out);
// Parses "#RRGGBB", "#RRGGBBAA" or a few colour names; false when it is neither.
bool ParseColor(std::string_view text, Color& out);

}  // namespace engine
