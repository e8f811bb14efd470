#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/terrain/BushEntry.hpp"

namespace game {

// data/map/bushes.json: where the server spawns nettle bushes at start, with the bush
// template's asset key. Loading checks every row and throws TableError.
class BushTable {
public:
    static constexpr const char* File = "bushes.json";
    static constexpr const char* NettleTemplate = "Bush_Nettle";
    static constexpr const char* NettleTag = "Nettle";

    static BushTable Load(const std::filesystem::path& mapDir);
    static BushTable Parse(const std::string& text);
    std::string Serialize() const;

    std::uint32_t seed = 0;
    std::string nettleServerTemplate = NettleTemplate;
    std::vector<BushEntry> bushes;
};

}  // namespace game
