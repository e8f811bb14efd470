#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// data/map/spawnpoints.json: the points of a first spawn (`PlayerManager.playersSpawnPoints`),
// on level ground. Loading needs at least one point, each finite and on the map; throws
// TableError.
class PlayerSpawnPoints {
public:
    static constexpr const char* File = "spawnpoints.json";

    static PlayerSpawnPoints Load(const std::filesystem::path& mapDir);
    static PlayerSpawnPoints Parse(const std::string& text);
    std::string Serialize() const;

    std::vector<engine::Vec3> playersSpawnPoints;
};

}  // namespace game
