/*
 * Gives the map tables checked access to JSON. ReadFile loads text and hands it to Parse, and the
 * accessors then narrow a node step by step: Field finds it, Number checks it, and Point and Yaw
 * build on Number with map rules. Failures leave through Fail as a TableError carrying the table's
 * file name.
 */
#include "game/terrain/MapJson.hpp"

#include <cmath>

#include "engine/core/ReadFileText.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

nlohmann::json MapJson::ReadFile(const std::filesystem::path& dir) const {
    const std::optional<std::string> text = engine::ReadFileText(dir / file);
    if (!text) Fail("", "", "cannot be read from " + dir.string());
    return Parse(*text);
}

nlohmann::json MapJson::Parse(const std::string& text) const {
    try {
        nlohmann::json root = nlohmann::json::parse(text);
        // Fail throws a TableError, so this passes by the parse_error handler below.
        if (!root.is_object()) Fail("", "", "is not an object");
        return root;
    } catch (const nlohmann::json::parse_error& e) {
        Fail("", "", std::string("is not valid JSON: ") + e.what());
    }
}

// Returns a reference into node, so the parsed document must outlive its use.
const nlohmann::json& MapJson::Field(const nlohmann::json& node, const std::string& entry,
                                     const char* field) const {
    if (!node.is_object()) Fail(entry, "", "is not an object");
    auto it = node.find(field);
    if (it == node.end()) Fail(entry, field, "is missing");
    return *it;
}

float MapJson::Number(const nlohmann::json& node, const std::string& entry,
                      const char* field) const {
    if (!node.is_number()) Fail(entry, field, "is not a number");
    auto v = node.get<double>();
    // The limit is tested on the double, before narrowing to float.
    if (!std::isfinite(v) || std::fabs(v) > 1e7) Fail(entry, field, "is out of range");
    return static_cast<float>(v);
}

engine::Vec3 MapJson::Point(const nlohmann::json& node, const std::string& entry,
                            const char* field) const {
    if (!node.is_array() || node.size() != 3) Fail(entry, field, "is not three numbers");
    engine::Vec3 p(Number(node[0], entry, field), Number(node[1], entry, field),
                   Number(node[2], entry, field));
    // Only x and z are held to the map; height has just Number's limit.
    if (!MapBounds::Contains(p.x, p.z)) Fail(entry, field, "lies outside the map");
    return p;
}

float MapJson::Yaw(const nlohmann::json& node, const std::string& entry, const char* field) const {
    float yaw = Number(node, entry, field);
    // 360 is refused because 0 already names that direction.
    if (yaw < 0 || yaw >= 360) Fail(entry, field, "is not in [0, 360)");
    return yaw;
}

void MapJson::Fail(const std::string& entry, const std::string& field,
                   const std::string& detail) const {
    throw TableError(file, entry, field, detail);
}

double MapJson::Hundredths(double value) {
    // 1.237 becomes 123.7, rounds to 124 and yields 1.24; halves round away from zero.
    return std::round(value * 100) / 100;
}

nlohmann::json MapJson::PointJson(const engine::Vec3& p) {
    return {Hundredths(p.x), Hundredths(p.y), Hundredths(p.z)};
}

}  // namespace game
