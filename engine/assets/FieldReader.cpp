/*
 * Turns authored JSON values into typed fields and reports bad ones by file and field. Read notes
 * the name as read and picks the Convert overload for the target type. Convert knows nothing of
 * the field, so it throws a plain exception, which Read catches and passes to Fail to add the
 * context. CheckAllRead compares the names noted so far with those present, so it belongs after
 * the last Read.
 */
#include "engine/assets/FieldReader.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

// Keeps a reference to `fields`, so the JSON must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& fields, std::string context)
    : fields(fields), context(std::move(context)) {}

bool FieldReader::Has(std::string_view name) const {
    return fields.is_object() && fields.contains(std::string(name));
}

void FieldReader::CheckAllRead() const {
    // Fields that are not an object hold no names, and Has answers false for each name asked.
    if (!fields.is_object()) return;
    for (const auto& [name, value] : fields.items())
        if (!read.contains(name)) Fail(name, "unknown field");
}

void FieldReader::Fail(std::string_view name, std::string_view problem) const {
    throw AssetError(context + ": field '" + std::string(name) + "': " + std::string(problem));
}

namespace fields {

namespace {
double Number(const nlohmann::json& value) {
    if (!value.is_number()) throw std::invalid_argument("expected a number");
    const double number = value.get<double>();
    if (!std::isfinite(number)) throw std::invalid_argument("expected a finite number");
    return number;
}
}  // namespace

void Convert(const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) throw std::invalid_argument("expected true or false");
    out = value.get<bool>();
}

void Convert(const nlohmann::json& value, int& out) {
    // A value written as 2.0 is refused too, because the JSON library stores it as a
    // floating-point number.
    if (!value.is_number_integer()) throw std::invalid_argument("expected a whole number");
    const auto number = value.get<long long>();
    // Compared as long long before narrowing: 3000000000 would not fit a 32-bit int and is refused
    // here, while the unsigned overload takes it.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw std::invalid_argument("number out of range");
    out = static_cast<int>(number);
}

void Convert(const nlohmann::json& value, unsigned& out) {
    if (!value.is_number_integer() || value.get<long long>() < 0)
        throw std::invalid_argument("expected a whole number of at least 0");
    const auto number = value.get<long long>();
    if (number > std::numeric_limits<unsigned>::max())
        throw std::invalid_argument("number out of range");
    out = static_cast<unsigned>(number);
}

void Convert(const nlohmann::json& value, float& out) {
    out = static_cast<float>(Number(value));
}

void Convert(const nlohmann::json& value, double& out) {
    out = Number(value);
}

void Convert(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) throw std::invalid_argument("expected text");
    out = value.get<std::string>();
}

void Convert(const nlohmann::json& value, Vec3& out) {
    if (!value.is_array() || value.size() != 3) throw std::invalid_argument("expected [x, y, z]");
    // All three numbers are checked before the assignment, so a bad one leaves `out` as it was.
    out = Vec3(Number(value[0]), Number(value[1]), Number(value[2]));
}

void Convert(const nlohmann::json& value, Quat& out) {
    if (value.is_array() && value.size() == 3) {
        out = EulerDegrees(Number(value[0]), Number(value[1]), Number(value[2]));
        return;
    }
    // Exactly four members are required, so an extra or misspelt one is an error.
    if (value.is_object() && value.size() == 4 && value.contains("x") && value.contains("y") &&
        value.contains("z") && value.contains("w")) {
        // The Quat constructor takes w first, unlike the authored order. Normalizing lets rounded
        // values be written by hand: {0, 0, 0, 2} becomes {0, 0, 0, 1}.
        out = glm::normalize(
            Quat(Number(value["w"]), Number(value["x"]), Number(value["y"]), Number(value["z"])));
        return;
    }
    throw std::invalid_argument("expected Euler degrees [x, y, z] or {x, y, z, w}");
}

void Convert(const nlohmann::json& value, nlohmann::json& out) {
    out = value;
}

}  // namespace fields
}  // namespace engine
