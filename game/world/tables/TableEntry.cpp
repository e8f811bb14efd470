/*
 * Checks and converts the fields of one JSON object. Each typed read goes through Get, which notes
 * the field's name before its type is checked, and Finish compares the object's keys with those
 * notes, so it belongs after the last read. Refusals of a field leave through Fail, which adds the
 * file and label. The object is held by reference and must outlive the reader.
 */
#include "game/world/tables/TableEntry.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "game/world/tables/TableError.hpp"

namespace game {

TableEntry::TableEntry(std::string file, std::string label, const nlohmann::json& value)
    : file(std::move(file)), label(std::move(label)), value(value) {
    // The parameters have been moved from and hide the members of the same name, so `this->` is
    // what puts the real file and label in the message.
    if (!value.is_object()) throw TableError(this->file, this->label, "", "is not an object");
}

// Leaves no note of the field: one that is only tested here and not read is still refused by
// Finish.
bool TableEntry::Has(std::string_view field) const {
    return value.find(field) != value.end();
}

const nlohmann::json& TableEntry::Get(std::string_view field) {
    auto found = value.find(field);
    if (found == value.end()) Fail(field, "is missing");
    read.emplace(field);
    return *found;
}

int TableEntry::Int(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_number_integer()) Fail(field, "must be an integer");
    // Each signedness is compared in its own 64-bit type before narrowing: 3000000000 is refused
    // here, where get<int> alone would return a wrapped number.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail(field, "is out of range");
    } else {
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Fail(field, "is out of range");
    }
    return v.get<int>();
}

float TableEntry::Float(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_number()) Fail(field, "must be a number");
    auto f = static_cast<float>(v.get<double>());
    // A double too large for a float, such as 1e39, turns infinite in the cast and is refused
    // here.
    if (!std::isfinite(f)) Fail(field, "is out of range");
    return f;
}

bool TableEntry::Bool(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_boolean()) Fail(field, "must be true or false");
    return v.get<bool>();
}

std::string TableEntry::String(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_string()) Fail(field, "must be a string");
    return v.get<std::string>();
}

std::string TableEntry::OptionalString(std::string_view field) {
    const auto& v = Get(field);
    if (v.is_null()) return {};
    if (!v.is_string()) Fail(field, "must be a string or null");
    return v.get<std::string>();
}

int TableEntry::OptionalInt(std::string_view field) {
    // A stored -1 gives the same result as null, so callers cannot tell the two apart.
    if (Get(field).is_null()) return -1;
    return Int(field);
}

engine::Vec3 TableEntry::Vec3(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_array() || v.size() != 3) Fail(field, "must be a list of three numbers");
    engine::Vec3 result;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) Fail(field, "must be a list of three numbers");
        result[i] = static_cast<float>(v[i].get<double>());
    }
    if (!engine::IsFinite(result)) Fail(field, "is out of range");
    return result;
}

const nlohmann::json& TableEntry::Array(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_array()) Fail(field, "must be a list");
    return v;
}

const nlohmann::json& TableEntry::Object(std::string_view field) {
    const auto& v = Get(field);
    if (!v.is_object()) Fail(field, "must be an object");
    return v;
}

void TableEntry::Finish() const {
    for (const auto& [key, unused] : value.items())
        if (!read.contains(key)) Fail(key, "is not a known field");
}

void TableEntry::Fail(std::string_view field, const std::string& detail) const {
    throw TableError(file, label, std::string(field), detail);
}

}  // namespace game
