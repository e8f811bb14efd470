/*
 * Converts recipe categories to names and back through one table. Parsing ignores case, so
 * "battle" and "BATTLE" both give Battle, while an unlisted name gives no value.
 */
#include "game/items/CraftType.hpp"

#include <algorithm>
#include <cctype>

#include "game/items/NameTable.hpp"

namespace game {

namespace {
constexpr NameTable<CraftType, 6> kNames{{
    {CraftType::Basic, "Basic"},
    {CraftType::Item, "Item"},
    {CraftType::Facility, "Facility"},
    {CraftType::Battle, "Battle"},
    {CraftType::Accessory, "Accessory"},
    {CraftType::Vehicle, "Vehicle"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form makes names of unequal length differ; the casts keep negative chars
    // out of tolower, where they are undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}
}  // namespace

std::string_view CraftTypeName(CraftType type) {
    return NameIn(kNames, type);
}

std::optional<CraftType> ParseCraftType(std::string_view name) {
    return ValueNamed(kNames, name, EqualsIgnoringCase);
}

}  // namespace game
