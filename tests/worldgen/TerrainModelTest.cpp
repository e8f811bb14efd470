// The terrain model: repeatable, level under every authored point, layers that follow slope
// and height.
#include <gtest/gtest.h>

#include "apps/tools/MapGenerator.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/TerrainPads.hpp"
#include "tests/worldgen/WorldData.hpp"

namespace game {
namespace {

// Two models built separately from one seed are compared over a grid, along with a third from the
// next seed.
TEST(TerrainModel, TheSameSeedGivesTheSameGroundAndAnotherSeedAnother) {
    TerrainModel a = MapGenerator::Model(test::RealTables(), TerrainModel::DefaultSeed);
    TerrainModel b = MapGenerator::Model(test::RealTables(), TerrainModel::DefaultSeed);
    TerrainModel other = MapGenerator::Model(test::RealTables(), TerrainModel::DefaultSeed + 1);
    int differing = 0;
    int points = 0;
    for (double x = MapBounds::MinX; x <= MapBounds::MaxX; x += 371.3) {
        for (double z = MapBounds::MinZ; z <= MapBounds::MaxZ; z += 293.7) {
            ++points;
            // The comparison is exact, with no tolerance, so even a tiny difference between the
            // two builds fails.
            EXPECT_EQ(a.Height(x, z), b.Height(x, z)) << x << ", " << z;
            EXPECT_EQ(a.Layers(x, z), b.Layers(x, z)) << x << ", " << z;
            // Single points may happen to agree under both seeds, so differences are counted here
            // and judged over the whole grid afterwards.
            if (a.Height(x, z) != other.Height(x, z)) ++differing;
        }
    }
    EXPECT_GT(differing, points / 2);
}

TEST(TerrainModel, GroundIsAtTheHeightOfEveryAuthoredPoint) {
    TerrainModel model = MapGenerator::Model(test::RealTables(), TerrainModel::DefaultSeed);
    std::vector<engine::Vec3> points = TerrainPads::AuthoredPoints(test::RealTables());
    // Four points come on top of the two lists. Checking the total first keeps the loop from
    // passing on an incomplete set.
    ASSERT_EQ(points.size(), test::RealTables().recyclerSpawnPoints.size() + 4 +
                                 test::RealTables().objectsToSpawn.size());
    for (const engine::Vec3& p : points) {
        // The model must meet the authored height within 1e-4, while the stored tiles below are
        // allowed 0.05.
        EXPECT_NEAR(model.Height(p.x, p.z), p.y, 1e-4) << p.x << ", " << p.z;
        // The committed tiles carry the same ground, to their quantisation.
        auto tile = test::RealGround().HeightAt(p.x, p.z);
        ASSERT_TRUE(tile) << p.x << ", " << p.z;
        EXPECT_NEAR(*tile, p.y, 0.05) << p.x << ", " << p.z;
        // Level around it too, so the object does not hang over a slope.
        EXPECT_LT(*test::RealGround().SlopeAt(p.x + 5, p.z + 5), 0.01);
    }
}

TEST(TerrainModel, LayersFollowSlopeAndHeight) {
    TerrainModel model = MapGenerator::Model(test::RealTables(), TerrainModel::DefaultSeed);
    // These counters show that the branches below were reached; without them, a map with no cliffs
    // or shores would pass unchecked.
    int steep = 0;
    int beach = 0;
    for (double x = MapBounds::MinX; x <= MapBounds::MaxX; x += 23.1) {
        for (double z = MapBounds::MinZ; z <= MapBounds::MaxZ; z += 27.7) {
            GroundWeights w = model.Layers(x, z);
            // As the four weights add up to 255, a layer found at 255 below leaves the other three
            // adding up to zero.
            EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 255);
            double slope = model.Slope(x, z);
            double height = model.Height(x, z);
            // Ground between the two cases, such as a slope of 0.5, gets only the sum check, so
            // blended layers are allowed there.
            if (slope >= 0.95) {
                ++steep;
                EXPECT_EQ(w[static_cast<int>(GroundLayer::Rock)], 255) << x << ", " << z;
            } else if (slope < 0.3 && height < TerrainModel::SeaLevel + 1.5) {
                // The height has no lower limit, so gentle ground below sea level counts here too.
                ++beach;
                EXPECT_EQ(w[static_cast<int>(GroundLayer::Sand)], 255) << x << ", " << z;
            }
        }
    }
    // The map has both cliffs and shores.
    EXPECT_GT(steep, 50);
    EXPECT_GT(beach, 500);
}

}  // namespace
}  // namespace game
