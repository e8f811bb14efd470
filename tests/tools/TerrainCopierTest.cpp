// Splitting a map tile into four: the quarters, the resampling and the sizes it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <stdexcept>

#include "apps/tools/TerrainCopier.hpp"

namespace game {
namespace {

using Grid = TerrainCopier::Grid;

// Heights rise by 2 per row and 3 per column, so swapped axes change the values, and linear
// interpolation between samples has an exact answer to compare with.
Grid Ramp(int rows, int columns) {
    Grid grid{rows, columns, 1, std::vector<float>(std::size_t(rows) * columns)};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) grid.At(r, c) = 2.0f * r + 3.0f * c;
    return grid;
}

TEST(TerrainCopier, QuartersFollowTheIndexRuleAndShareTheirMiddleLine) {
    // 1025 samples span 1024 steps, so each quarter covers 512 of them, and the line at index 512
    // belongs to both neighbours.
    const Grid source = Ramp(1025, 1025);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            const Grid quarter = TerrainCopier::Quarter(source, a, b);
            EXPECT_EQ(quarter.rows, 512);
            EXPECT_EQ(quarter.columns, 512);
            // The first and last samples of each quarter: its corners in the source.
            EXPECT_EQ(quarter.At(0, 0), source.At(512 * a, 512 * b));
            EXPECT_EQ(quarter.At(511, 511), source.At(512 * a + 512, 512 * b + 512));
            // floor((0.5 a + 0.5 i / 511) × 1024) at i = 100.
            EXPECT_EQ(quarter.At(100, 0), source.At(512 * a + 100 * 512 / 511, 512 * b));
        }
}

TEST(TerrainCopier, ARampIsResampledExactly) {
    const Grid ramp = Ramp(5, 9);
    // Rows grow from 5 to 17 while columns shrink from 9 to 4, with the end samples staying on the
    // ends. Sample (1, 1) reads row 0.25 and column 2.667, which gives 0.5 + 8 = 8.5.
    const Grid resized = TerrainCopier::ResizeHeights(ramp, 17, 4);
    ASSERT_EQ(resized.rows, 17);
    ASSERT_EQ(resized.columns, 4);
    for (int i = 0; i < 17; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(resized.At(i, k), 2.0f * (i * 4.0f / 16) + 3.0f * (k * 8.0f / 3))
                << i << ", " << k;
}

TEST(TerrainCopier, SizesThatDivideByZeroAreRefused) {
    struct Case {
        int sourceSamples, sourceLayers, samples, layerSamples;
    };
    // Each case lowers one number of the valid set 65, 17, 65, 17. A side of one sample has no
    // steps to divide by, and a source side of 3 comes to that as well, since its quarter keeps (3
    // - 1) / 2 = 1 sample.
    const Case cases[] = {{3, 17, 65, 17}, {65, 3, 65, 17}, {65, 17, 1, 17}, {65, 17, 65, 1}};
    for (const Case& c : cases) {
        const MapTile source(0, 0, 400, c.sourceSamples, c.sourceLayers);
        EXPECT_THROW(TerrainCopier::Split(source, c.samples, c.layerSamples), std::invalid_argument)
            << c.sourceSamples << " " << c.sourceLayers << " " << c.samples << " "
            << c.layerSamples;
    }
    // The two helpers refuse bad sizes when called directly too, not only through Split.
    EXPECT_THROW(TerrainCopier::ResizeHeights(Ramp(4, 4), 1, 4), std::invalid_argument);
    EXPECT_THROW(TerrainCopier::Quarter(Ramp(4, 5), 0, 0), std::invalid_argument);
}

TEST(TerrainCopier, AShippedTileSplitsIntoFourQuartersOfItsGround) {
    const MapTile source =
        MapTile::Load(std::filesystem::path(FH_SOURCE_DIR) / "data/map/tiles/MapTile_05_04.fht");
    const auto targets = TerrainCopier::Split(source, 33, 9);
    const float half = source.Size() / 2;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            // The four targets are ordered by a, the northern half, then b, the eastern half, so
            // index 2 is the north-western quarter. Its corner 32 is column 32, row 64 of the
            // source.
            const MapTile& target = targets[2 * a + b];
            EXPECT_EQ(target.OriginX(), source.OriginX() + b * half);
            EXPECT_EQ(target.OriginZ(), source.OriginZ() + a * half);
            EXPECT_EQ(target.Size(), half);
            // Corners stand on the source's samples (within the 16-bit step).
            for (int corner : {0, 32})
                EXPECT_NEAR(target.SampleHeight(corner, corner),
                            source.SampleHeight(32 * b + corner, 32 * a + corner), 1.0f / 128);
            for (int row = 0; row < 9; ++row)
                for (int column = 0; column < 9; ++column) {
                    const GroundWeights& weights = target.LayerSample(column, row);
                    // The weights of a ground sample must still add up to 255 after resampling, so
                    // rounding may not lose or gain a unit. Starting from the int 0 keeps the sum
                    // in int.
                    EXPECT_EQ(std::accumulate(weights.begin(), weights.end(), 0), 255);
                }
        }
}

}  // namespace
}  // namespace game
