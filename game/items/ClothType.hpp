#pragma once

#include <optional>
#include <string_view>

namespace game {

// Equipment slot kind an item may be worn in; None for ordinary items and slots.
enum class ClothType {
    None = 0,
    Head = 1,
    Body = 2,
    BodyArmor = 3,
    Leg = 4,
    LegArmor = 5,
    Feet = 6,
    Radiation = 7
};

std::string_view ClothTypeName(ClothType type);
std::optional<ClothType> ParseClothType(std::string_view name);

}  // namespace game
