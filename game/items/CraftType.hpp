#pragma once

#include <optional>
#include <string_view>

namespace game {

// Craft-menu category of a recipe; the menu's tabs pass the name, compared without regard to
// case (ParseCraftType does that).
enum class CraftType { Basic = 0, Item = 1, Facility = 2, Battle = 3, Accessory = 4, Vehicle = 5 };

std::string_view CraftTypeName(CraftType type);
std::optional<CraftType> ParseCraftType(std::string_view name);

}  // namespace game
