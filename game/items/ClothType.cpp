#include "game/items/ClothType.hpp"

#include <array>
#include <utility>

namespace game {

namespace {
constexpr std::array<std::pair<ClothType, std::string_view>, 8> kNames{{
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
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    return {};
}

std::optional<ClothType> ParseClothType(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace game
