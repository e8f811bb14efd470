/*
 * Turns equipment slot kinds into their table names and back through one table, so both directions
 * agree. Matching is exact: "Head" parses, while "head" gives no value.
 */
#include "game/items/ClothType.hpp"

#include "game/items/NameTable.hpp"

namespace game {

namespace {
constexpr NameTable<ClothType, 8> kNames{{
    {ClothType::None, "None"},
    {ClothType::Head, "Head"},
    {ClothType::Body, "Body"},
    {ClothType::BodyArmor, "BodyArmor"},
    {ClothType::Leg, "Leg"},
    {ClothType::LegArmor, "LegArmor"},
    {ClothType::Feet, "Feet"},
    {ClothType::Radiation, "Radiation"},
}};
}  // namespace

std::string_view ClothTypeName(ClothType type) {
    return NameIn(kNames, type);
}

std::optional<ClothType> ParseClothType(std::string_view name) {
    return ValueNamed(kNames, name);
}

}  // namespace game
