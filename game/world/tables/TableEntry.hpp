#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace game {

// Reads the fields of one JSON object of a content table. Every field is required and typed;
// a missing, mistyped or unknown field is a TableError naming the file, the entry and the field.
class TableEntry {
public:
    TableEntry(std::string file, std::string label, const nlohmann::json& value);

    const std::string& File() const { return file; }
    const std::string& Label() const { return label; }

    bool Has(std::string_view field) const;
    int Int(std::string_view field);
    float Float(std::string_view field);
    bool Bool(std::string_view field);
    std::string String(std::string_view field);
    // A string, or null for none ("" is returned for null).
    std::string OptionalString(std::string_view field);
    // An integer, or null for none (-1 is returned for null).
    int OptionalInt(std::string_view field);
    engine::Vec3 Vec3(std::string_view field);
    const nlohmann::json& Array(std::string_view field);
    const nlohmann::json& Object(std::string_view field);

    // Refuses fields that no read asked for (misspelt names would otherwise be ignored).
    void Finish() const;

    [[noreturn]] void Fail(std::string_view field, const std::string& detail) const;

private:
    const nlohmann::json& Get(std::string_view field);

    std::string file;
    std::string label;
    const nlohmann::json& value;
    std::set<std::string, std::less<>> read;
};

}  // namespace game
