#include "game/items/ItemType.hpp"

#include <array>
#include <utility>

namespace game {

namespace {
constexpr std::array<std::pair<ItemType, std::string_view>, 6> kNames{{
    {ItemType::Default, "Default"},
    {ItemType::Food, "Food"},
    {ItemType::Resource, "Resource"},
    {ItemType::Weapon, "Weapon"},
    {ItemType::Tool, "Tool"},
    {ItemType::Battle, "Battle"},
}};
}  // namespace

std::string_view ItemTypeName(ItemType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    return {};
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace game
