#include "game/items/CraftType.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace game {

namespace {
constexpr std::array<std::pair<CraftType, std::string_view>, 6> kNames{{
    {CraftType::Basic, "Basic"},
    {CraftType::Item, "Item"},
    {CraftType::Facility, "Facility"},
    {CraftType::Battle, "Battle"},
    {CraftType::Accessory, "Accessory"},
    {CraftType::Vehicle, "Vehicle"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

std::string_view CraftTypeName(CraftType type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    return {};
}

std::optional<CraftType> ParseCraftType(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (EqualsIgnoringCase(text, name)) return value;
    return std::nullopt;
}

}  // namespace game
