#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace game {

// Reading and writing the map folder's JSON tables: errors name the file, the entry and the
// field; numbers are written rounded to hundredths so the files stay small and stable.
class MapJson {
public:
    MapJson(std::string file) : file(std::move(file)) {}

    nlohmann::json ReadFile(const std::filesystem::path& dir) const;
    nlohmann::json Parse(const std::string& text) const;
    const nlohmann::json& Field(const nlohmann::json& node, const std::string& entry,
                                const char* field) const;
    float Number(const nlohmann::json& node, const std::string& entry, const char* field) const;
    // A position on the map.
    engine::Vec3 Point(const nlohmann::json& node, const std::string& entry,
                       const char* field) const;
    // A yaw in [0, 360).
    float Yaw(const nlohmann::json& node, const std::string& entry, const char* field) const;
    [[noreturn]] void Fail(const std::string& entry, const std::string& field,
                           const std::string& detail) const;

    static double Hundredths(double value);
    static nlohmann::json PointJson(const engine::Vec3& p);

private:
    std::string file;
};

}  // namespace game
