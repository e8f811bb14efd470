#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/terrain/BushTable.hpp"
#include "game/terrain/MapTileSet.hpp"
#include "game/terrain/PlayerSpawnPoints.hpp"
#include "game/terrain/ResourceNodeTable.hpp"
#include "game/terrain/TerrainModel.hpp"

namespace game {

// Spreads the world's resource nodes, nettle bushes and player spawn points over the generated
// ground: forests in the lowlands and on gentle slopes, stone and ore in the mountain ranges,
// nettles along the woods, spawns on level open ground. Nothing stands on steep ground, on the
// beach or near an authored point or a spawn.
class NodeGenerator {
public:
    static constexpr std::uint32_t DefaultSeed = 0x46484E31u;
    // Nodes and bushes never stand where the ground rises more steeply than this.
    static constexpr float MaxSlope = 0.6f;
    // Spawn points stand where the ground rises less than this.
    static constexpr float SpawnSlope = 0.12f;
    static constexpr std::size_t MinSpawnPoints = 8;

    struct Output {
        ResourceNodeTable nodes;
        BushTable bushes;
        PlayerSpawnPoints spawns;
    };

    NodeGenerator(const TerrainModel& model, const MapTileSet& ground,
                  std::vector<engine::Vec3> authoredPoints, std::uint32_t seed);

    // Throws std::runtime_error when the map leaves too little level ground for the spawns.
    Output Run() const;
    static void Write(const Output& output, const std::filesystem::path& mapDir);
    // The node table alone, in the same format (the node tool rewrites it too).
    static void WriteNodes(const ResourceNodeTable& nodes, const std::filesystem::path& mapDir);

private:
    struct Site {
        float x, y, z;
        double slope;
        std::array<float, GroundLayerCount> layers;
    };

    std::optional<Site> Probe(double x, double z) const;
    std::vector<engine::Vec3> SpawnPoints() const;

    const TerrainModel& model;
    const MapTileSet& ground;
    std::vector<engine::Vec3> authoredPoints;
    std::uint32_t seed;
};

}  // namespace game
