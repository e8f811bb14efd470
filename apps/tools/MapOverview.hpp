#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "game/terrain/TerrainModel.hpp"

namespace game {

// The overview picture of the whole map that the map screens and the death panel show: the
// ground of the terrain model seen from above, north (+z) up, sea blue, hills shaded from the
// north-west; x 400..7600 across, z 0..6400 down the picture from its top.
class MapOverview {
public:
    static constexpr int Width = 720, Height = 640;  // 10 map units per pixel
    static constexpr const char* Key = "map_overview";

    static std::vector<std::uint8_t> Rgba(const TerrainModel& model);
    static void Write(const TerrainModel& model, const std::filesystem::path& texturesDir);
};

}  // namespace game
