#pragma once

#include <optional>
#include <string_view>

namespace game {

// Kind of item; code tests Food (hot bar), Resource (furnace) and Tool (pick-up button).
enum class ItemType { Default = 0, Food = 1, Resource = 2, Weapon = 3, Tool = 4, Battle = 5 };

std::string_view ItemTypeName(ItemType type);
std::optional<ItemType> ParseItemType(std::string_view name);

}  // namespace game
