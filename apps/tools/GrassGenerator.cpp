/*
 * Decides cell by cell where a grass clump stands, then passes the clumps through a real grass
 * system and writes the list it recorded. Each cell draws from its own random stream, so the same
 * seed and ground give the same clumps. The intended order is Clumps, Record, Write.
 */
#include "apps/tools/GrassGenerator.hpp"

#include "apps/tools/CellRandom.hpp"
#include "apps/tools/WriteFileBytes.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/TerrainModel.hpp"
#include "game/terrain/TerrainNoise.hpp"
#include "game/world/GrassRenderingSystem.hpp"

namespace game {

namespace {
using N = TerrainNoise;
constexpr std::uint32_t MeadowField = 2001;
constexpr double TwoPi = 6.283185307179586;
// The cast drops any fraction, so TileSize has to be a multiple of CellSize: a size of 12 would
// give 2 cells covering only 10, and the grid would fall short of the map's far edge.
constexpr int CellsPerTile = static_cast<int>(MapBounds::TileSize / GrassGenerator::CellSize);
}  // namespace

std::vector<GrassData> GrassGenerator::Clumps() const {
    std::vector<GrassData> clumps;
    for (int tz = 0; tz < MapBounds::TilesZ; ++tz) {
        for (int tx = 0; tx < MapBounds::TilesX; ++tx) {
            for (int row = 0; row < CellsPerTile; ++row) {
                for (int column = 0; column < CellsPerTile; ++column) {
                    // Cell numbers run on across tiles, so the same column in two tiles gets
                    // different draws.
                    int cx = tx * CellsPerTile + column;
                    int cz = tz * CellsPerTile + row;
                    CellRandom random(seed, cx, cz);
                    // All four draws come before any test and in a fixed order; moving or
                    // inserting one changes the clumps for every seed. A cx of 3 with a draw of
                    // 0.5 lands 17.5 past MinX.
                    double x = MapBounds::MinX + CellSize * (cx + random.Next());
                    double z = MapBounds::MinZ + CellSize * (cz + random.Next());
                    double roll = random.Next();
                    double yaw = random.Next() * TwoPi;
                    auto fx = static_cast<float>(x);
                    auto fz = static_cast<float>(z);
                    auto height = ground.HeightAt(fx, fz);
                    auto slope = ground.SlopeAt(fx, fz);
                    auto layers = ground.LayersAt(fx, fz);
                    // The three readings can be empty, so they are tested before the comparisons
                    // dereference them.
                    if (!height || !slope || !layers || *slope > MaxSlope ||
                        *height < TerrainModel::SeaLevel + 2)
                        continue;
                    double grass = (*layers)[static_cast<int>(GroundLayer::Grass)];
                    if (grass < MinGrassLayer) continue;
                    double meadow =
                        N::SmoothStep(0.0, 0.4, N::Fractal(x, z, 500, 2, seed + MeadowField));
                    // The product is the chance of a clump: grass 0.8 and meadow 0.5 give 0.4, so
                    // a roll of 0.39 keeps the cell and 0.4 drops it. With a product of 0 even a
                    // roll of 0 is dropped.
                    if (roll >= grass * meadow) continue;
                    GrassData clump{engine::Vec3(fx, *height, fz),
                                    glm::angleAxis(static_cast<float>(yaw), engine::Vec3(0, 1, 0))};
                    clumps.push_back(GrassList::Quantised(clump));
                }
            }
        }
    }
    return clumps;
}

std::vector<GrassData> GrassGenerator::Record(const std::vector<GrassData>& clumps) {
    engine::World world(engine::World::Role::Client, {.name = "grassgen"});
    engine::GameObject& parent = world.CreateObject("Grass");
    auto& system = world.CreateObject("Grass Renderer").AddComponent<GrassRenderingSystem>();
    // The system needs its parent, and the parent its children, before the recording call below.
    system.grassParentTransform = &parent;
    for (const GrassData& clump : clumps)
        world.CreateObject("GrassClump", &parent)
            .GetTransform()
            .SetPositionAndRotation(clump.position, clump.rotation);
    system.RecordGrassPositions();
    // Returned by value, so the list is copied out before the local world is destroyed.
    return system.grassDataList;
}

void GrassGenerator::Write(const std::vector<GrassData>& recorded,
                           const std::filesystem::path& mapDir) {
    std::filesystem::create_directories(mapDir);
    std::vector<std::uint8_t> bytes = GrassList::Serialize(recorded);
    WriteFileBytes(mapDir / GrassList::File, bytes.data(), bytes.size());
}

}  // namespace game
