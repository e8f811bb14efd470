/*
 * Maps item kinds to names and back through one table. A new kind needs a row and a larger table
 * size, otherwise its name comes out empty.
 */
#include "game/items/ItemType.hpp"

#include "game/items/NameTable.hpp"

namespace game {

namespace {
constexpr NameTable<ItemType, 6> kNames{{
    {ItemType::Default, "Default"},
    {ItemType::Food, "Food"},
    {ItemType::Resource, "Resource"},
    {ItemType::Weapon, "Weapon"},
    {ItemType::Tool, "Tool"},
    {ItemType::Battle, "Battle"},
}};
}  // namespace

std::string_view ItemTypeName(ItemType type) {
    return NameIn(kNames, type);
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    return ValueNamed(kNames, name);
}

}  // namespace game
