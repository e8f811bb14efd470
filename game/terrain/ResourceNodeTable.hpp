#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/terrain/ResourceNodeEntry.hpp"

namespace game {

// data/map/nodes.json: the node table both roles share. Loading checks every row (index equal
// to position, a known key, a finite position on the map, a yaw in [0, 360), a positive start
// health) and throws TableError naming the file, the row and the field.
class ResourceNodeTable {
public:
    static constexpr const char* File = "nodes.json";

    static ResourceNodeTable Load(const std::filesystem::path& mapDir);
    static ResourceNodeTable Parse(const std::string& text);
    std::string Serialize() const;

    std::uint32_t seed = 0;
    std::vector<ResourceNodeEntry> nodes;
};

}  // namespace game
