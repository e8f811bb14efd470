#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// Reads a component's authored fields, with errors that name the file and the field.
// Vectors are [x, y, z]; rotations are Euler degrees [x, y, z] or {"x","y","z","w"}.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, std::string context);

    bool Has(std::string_view name) const;
    // Absent: false and `out` unchanged. Present with the wrong type: AssetError.
    template <class T>
    bool Read(std::string_view name, T& out) const;
    template <class T>
    void Require(std::string_view name, T& out) const;
    const nlohmann::json& Raw() const { return fields; }

    // Every field present was read: a misspelt field is an error, not a silent default.
    void CheckAllRead() const;

    [[noreturn]] void Fail(std::string_view name, std::string_view problem) const;

private:
    const nlohmann::json& fields;
    std::string context;
    mutable std::set<std::string, std::less<>> read;
};

namespace fields {
void Convert(const nlohmann::json& value, bool& out);
void Convert(const nlohmann::json& value, int& out);
void Convert(const nlohmann::json& value, unsigned& out);
void Convert(const nlohmann::json& value, float& out);
void Convert(const nlohmann::json& value, double& out);
void Convert(const nlohmann::json& value, std::string& out);
void Convert(const nlohmann::json& value, Vec3& out);
void Convert(const nlohmann::json& value, Quat& out);
void Convert(const nlohmann::json& value, nlohmann::json& out);
template <class T>
void Convert(const nlohmann::json& value, std::vector<T>& out) {
    if (!value.is_array()) throw std::invalid_argument("expected a list");
    std::vector<T> converted(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) Convert(value[i], converted[i]);
    out = std::move(converted);
}
}  // namespace fields

template <class T>
bool FieldReader::Read(std::string_view name, T& out) const {
    if (!Has(name)) return false;
    read.emplace(name);
    try {
        fields::Convert(fields.at(std::string(name)), out);
    } catch (const std::exception& e) {
        Fail(name, e.what());
    }
    return true;
}

template <class T>
void FieldReader::Require(std::string_view name, T& out) const {
    if (!Read(name, out)) Fail(name, "missing");
}

}  // namespace engine
