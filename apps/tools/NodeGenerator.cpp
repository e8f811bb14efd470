/*
 * Scatters nodes and bushes over a grid of cells and picks the spawn points, reading the ground
 * through Probe. Run chooses the spawns first, because nodes and bushes must keep clear of them as
 * well as of the authored points. It then gives each cell one seeded position and one roll, which
 * yields a tree, a rock, a bush or nothing. Write puts the three resulting tables into the map
 * folder.
 */
#include "apps/tools/NodeGenerator.hpp"

#include <algorithm>
#include <stdexcept>

#include "apps/tools/CellRandom.hpp"
#include "apps/tools/WriteFileBytes.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapJson.hpp"
#include "game/terrain/NodeKind.hpp"
#include "game/terrain/TerrainNoise.hpp"
#include "game/terrain/TerrainPads.hpp"

namespace game {

namespace {
using N = TerrainNoise;

constexpr double CellSize = 20.0;
constexpr double CellMargin = 2.0;  // keeps neighbours' nodes at least 4 units apart
constexpr double RimMargin = 20.0;
constexpr int SpawnRegionsX = 4;
constexpr int SpawnRegionsZ = 3;
constexpr double SpawnStep = 50.0;
constexpr double SpawnRimMargin = 500.0;
constexpr double SpawnAuthoredDistance = 200.0;

// Offsets added to the seed, so that the forest and meadow noise differ from each other while both
// still follow the seed.
enum Field : std::uint32_t { Forest = 1001, Meadow = 1002 };

float Layer(const std::array<float, GroundLayerCount>& layers, GroundLayer layer) {
    return layers[static_cast<int>(layer)];
}

// Turns a draw from 0 to 1 into degrees below 360. Rounding can carry a draw just under 1 to the
// full turn: 0.99999 gives 359.9964, which rounds to 360 and is stored as 0.
float Yaw(double unit) {
    double yaw = MapJson::Hundredths(unit * 360);
    return static_cast<float>(yaw >= 360 ? 0 : yaw);
}

// Conifers take over with height. Up to 40 the shares are 20% pine, 40% birch and 40% oak; up to
// 100 they are 30% pine, 20% spruce and 25% each of birch and oak; above that, pine and spruce
// share evenly.
const char* TreeKey(float height, double roll) {
    if (height > 100) return roll < 0.5 ? "Node_Tree_Pine" : "Node_Tree_Spruce";
    if (height > 40) {
        if (roll < 0.3) return "Node_Tree_Pine";
        if (roll < 0.5) return "Node_Tree_Spruce";
        return roll < 0.75 ? "Node_Tree_Birch" : "Node_Tree_Oak";
    }
    if (roll < 0.2) return "Node_Tree_Pine";
    return roll < 0.6 ? "Node_Tree_Birch" : "Node_Tree_Oak";
}

// Rockier ground trades plain stone for ore, and ore splits 60 to 40 between iron and sulfur.
// Rockiness 0 gives 60% stone, 24% iron and 16% sulfur; rockiness 1 gives 45%, 33% and 22%.
const char* RockKey(double rockiness, double roll) {
    double stone = 0.6 - 0.15 * rockiness;
    if (roll < stone) return "Node_Stone";
    return roll < stone + (1 - stone) * 0.6 ? "Node_IronOre" : "Node_SulfurOre";
}

// Measures over the ground plane only, ignoring height. A point exactly at the radius does not
// count as near, and an empty list is near nothing.
bool NearAny(const std::vector<engine::Vec3>& points, float x, float z, float radius) {
    for (const engine::Vec3& p : points) {
        float dx = p.x - x;
        float dz = p.z - z;
        if (dx * dx + dz * dz < radius * radius) return true;
    }
    return false;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    WriteFileBytes(file, text.data(), text.size());
}
}  // namespace

// The model and the ground are kept as references, so both must outlive the generator; the
// authored points are its own copy.
NodeGenerator::NodeGenerator(const TerrainModel& model, const MapTileSet& ground,
                             std::vector<engine::Vec3> authoredPoints, std::uint32_t seed)
    : model(model), ground(ground), authoredPoints(std::move(authoredPoints)), seed(seed) {}

// Rounds the position before sampling, so the height, slope and layers belong to the very
// coordinates that end up in the tables. Gives nothing when any of the three lookups has no value
// there.
std::optional<NodeGenerator::Site> NodeGenerator::Probe(double x, double z) const {
    auto fx = static_cast<float>(MapJson::Hundredths(x));
    auto fz = static_cast<float>(MapJson::Hundredths(z));
    auto height = ground.HeightAt(fx, fz);
    auto slope = ground.SlopeAt(fx, fz);
    auto layers = ground.LayersAt(fx, fz);
    if (!height || !slope || !layers) return std::nullopt;
    return Site{fx, static_cast<float>(MapJson::Hundredths(*height)), fz, *slope, *layers};
}

// Searches each of the 4 by 3 regions on a 50-unit grid and takes at most one spawn from each, so
// there are never more than 12. Fewer than MinSpawnPoints is an error rather than a short list.
std::vector<engine::Vec3> NodeGenerator::SpawnPoints() const {
    std::vector<engine::Vec3> spawns;
    double width = (MapBounds::MaxX - MapBounds::MinX) / SpawnRegionsX;
    double depth = (MapBounds::MaxZ - MapBounds::MinZ) / SpawnRegionsZ;
    for (int rz = 0; rz < SpawnRegionsZ; ++rz) {
        for (int rx = 0; rx < SpawnRegionsX; ++rx) {
            // The most level open spot of the region, away from the rim and the fixed sites.
            std::optional<Site> best;
            double bestScore = 0;
            for (double z = MapBounds::MinZ + depth * rz; z < MapBounds::MinZ + depth * (rz + 1);
                 z += SpawnStep) {
                for (double x = MapBounds::MinX + width * rx;
                     x < MapBounds::MinX + width * (rx + 1); x += SpawnStep) {
                    if (x < MapBounds::MinX + SpawnRimMargin ||
                        x > MapBounds::MaxX - SpawnRimMargin ||
                        z < MapBounds::MinZ + SpawnRimMargin ||
                        z > MapBounds::MaxZ - SpawnRimMargin)
                        continue;
                    auto site = Probe(x, z);
                    if (!site || site->y < TerrainModel::SeaLevel + 4 ||
                        Layer(site->layers, GroundLayer::Grass) < 0.5f ||
                        NearAny(authoredPoints, site->x, site->z, SpawnAuthoredDistance))
                        continue;
                    // Level over the spot a character lands on, not just at its centre.
                    double score = site->slope;
                    for (auto [dx, dz] :
                         {std::pair{6.0, 0.0}, {-6.0, 0.0}, {0.0, 6.0}, {0.0, -6.0}}) {
                        auto around = Probe(x + dx, z + dz);
                        // The steepest of the five probes counts, so slopes of 0.03 at the centre
                        // and 0.11 at one side score 0.11. Missing ground scores 1e9, which can
                        // never pass SpawnSlope.
                        score = std::max(score, around ? around->slope : 1e9);
                    }
                    // The strict comparison keeps the first spot found when two score the same, so
                    // the scan order decides ties.
                    if (score < SpawnSlope && (!best || score < bestScore)) {
                        best = site;
                        bestScore = score;
                    }
                }
            }
            if (best) spawns.emplace_back(best->x, best->y, best->z);
        }
    }
    if (spawns.size() < MinSpawnPoints)
        throw std::runtime_error("the map has level ground for only " +
                                 std::to_string(spawns.size()) + " spawn points");
    return spawns;
}

NodeGenerator::Output NodeGenerator::Run() const {
    Output out;
    out.nodes.seed = seed;
    out.bushes.seed = seed;
    out.spawns.playersSpawnPoints = SpawnPoints();
    std::vector<engine::Vec3> keepClear = authoredPoints;
    keepClear.insert(keepClear.end(), out.spawns.playersSpawnPoints.begin(),
                     out.spawns.playersSpawnPoints.end());
    auto clear = static_cast<float>(TerrainPads::ClearRadius);

    // The cast drops a fraction, so a strip narrower than a cell at the far edges would stay
    // empty.
    int cellsX = static_cast<int>((MapBounds::MaxX - MapBounds::MinX) / CellSize);
    int cellsZ = static_cast<int>((MapBounds::MaxZ - MapBounds::MinZ) / CellSize);
    for (int cz = 0; cz < cellsZ; ++cz) {
        for (int cx = 0; cx < cellsX; ++cx) {
            // The generator is made anew for each cell, and its five draws come before any test,
            // so a cell that is skipped does not shift the result of another. Reordering the draws
            // would change the whole layout for a given seed.
            CellRandom random(seed, cx, cz);
            double x = MapBounds::MinX + CellSize * cx + CellMargin +
                       random.Next() * (CellSize - 2 * CellMargin);
            double z = MapBounds::MinZ + CellSize * cz + CellMargin +
                       random.Next() * (CellSize - 2 * CellMargin);
            double roll = random.Next();
            double variant = random.Next();
            float yaw = Yaw(random.Next());
            if (x < MapBounds::MinX + RimMargin || x > MapBounds::MaxX - RimMargin ||
                z < MapBounds::MinZ + RimMargin || z > MapBounds::MaxZ - RimMargin)
                continue;
            auto site = Probe(x, z);
            if (!site || site->slope > MaxSlope || site->y < TerrainModel::SeaLevel + 2 ||
                Layer(site->layers, GroundLayer::Sand) > 0.3f ||
                NearAny(keepClear, site->x, site->z, clear))
                continue;

            // The factors below run from 0 to 1 and scale the chances. Lowland, for example, is 1
            // up to height 90 and falls to 0 at 150, where only the small grass term can still
            // grow trees.
            double forest = N::SmoothStep(-0.05, 0.35, N::Fractal(x, z, 1100, 3, seed + Forest));
            double lowland = 1 - N::SmoothStep(90, 150, site->y);
            double gentle = 1 - N::SmoothStep(0.25, 0.55, site->slope);
            double rockiness = model.Rockiness(x, z);
            double grass = Layer(site->layers, GroundLayer::Grass);
            double tree =
                0.32 * forest * lowland * gentle * (1 - 0.8 * rockiness) + 0.008 * gentle * grass;
            double rock = 0.12 * rockiness * (1 - N::SmoothStep(0.45, 0.6, site->slope)) +
                          0.03 * Layer(site->layers, GroundLayer::Rock) + 0.003;
            double meadow = N::SmoothStep(0.1, 0.5, N::Fractal(x, z, 600, 2, seed + Meadow));
            double bush = 0.07 * grass * gentle * meadow * (0.3 + forest);

            engine::Vec3 at(site->x, site->y, site->z);
            const char* key = nullptr;
            // The chances are stacked along a single roll, so a cell holds one thing at most. On
            // flat, low grass with full forest and meadow and no rock, tree is 0.328, rock 0.003
            // and bush 0.091: a roll below 0.328 is a tree, below 0.331 a rock, below 0.422 a
            // bush, and anything higher leaves the cell empty.
            if (roll < tree)
                key = TreeKey(site->y, variant);
            else if (roll < tree + rock)
                key = RockKey(rockiness, variant);
            else if (roll < tree + rock + bush)
                out.bushes.bushes.push_back({at, yaw});
            if (!key) continue;
            // The result is used directly, so every key that TreeKey and RockKey return must be
            // one that NodeKind knows.
            const NodeKind* kind = NodeKind::Find(key);
            // The index is the row's position in the list, which NodeHealthReset also restores
            // when it renumbers the table.
            int index = static_cast<int>(out.nodes.nodes.size());
            out.nodes.nodes.push_back({index, kind->key.data(), at, yaw, kind->startHealth});
        }
    }
    return out;
}

void NodeGenerator::Write(const Output& output, const std::filesystem::path& mapDir) {
    // The nodes go first because WriteNodes creates the folder that the other two files are
    // written into.
    WriteNodes(output.nodes, mapDir);
    WriteText(mapDir / BushTable::File, output.bushes.Serialize());
    WriteText(mapDir / PlayerSpawnPoints::File, output.spawns.Serialize());
}

void NodeGenerator::WriteNodes(const ResourceNodeTable& nodes,
                               const std::filesystem::path& mapDir) {
    std::filesystem::create_directories(mapDir);
    WriteText(mapDir / ResourceNodeTable::File, nodes.Serialize());
}

}  // namespace game
