#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace game {

// The names of an enum's values as the tables and templates write them.
template <class E, std::size_t N>
using NameTable = std::array<std::pair<E, std::string_view>, N>;

// The name of `value`; empty for a value outside the table.
template <class E, std::size_t N>
std::string_view NameIn(const NameTable<E, N>& table, E value) {
    for (const auto& [entry, name] : table)
        if (entry == value) return name;
    return {};
}

// The value named `name` (compared by `equal`); none for a name outside the table.
template <class E, std::size_t N, class Equal = std::equal_to<>>
std::optional<E> ValueNamed(const NameTable<E, N>& table, std::string_view name, Equal equal = {}) {
    for (const auto& [entry, text] : table)
        if (equal(text, name)) return entry;
    return std::nullopt;
}

}  // namespace game
