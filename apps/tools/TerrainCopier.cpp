/*
 * Splits one map tile into four that cover its quarters, each with its own sample counts. Split
 * creates the empty targets, then DivideTerrain fills their heights and CopySplatMap their ground
 * layers. Both copy the tile into a Grid, cut out a quarter and resample it to the target's size.
 * In all of them a picks the half along z and b the half along x, and the target's index is 2 * a
 * + b.
 */
#include "apps/tools/TerrainCopier.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace game {

namespace {

void RequireSquare(const TerrainCopier::Grid& grid) {
    if (grid.rows != grid.columns || grid.rows / 2 < 2)
        throw std::invalid_argument(
            "the split needs a square grid of at least 4 × 4 samples, not " +
            std::to_string(grid.rows) + " × " + std::to_string(grid.columns));
}

// Layer weights that add up to 255 again after resampling (largest remainders first).
GroundWeights Renormalised(const TerrainCopier::Grid& grid, int row, int column) {
    std::array<double, GroundLayerCount> share{};
    double total = 0;
    for (int layer = 0; layer < GroundLayerCount; ++layer)
        total += share[layer] = std::max(0.0f, grid.At(row, column, layer));
    // With no positive weight there is nothing to scale, so the first layer takes everything.
    if (!(total > 0)) return {255};
    GroundWeights weights{};
    int given = 0;
    std::array<std::pair<double, int>, GroundLayerCount> remainders{};
    for (int layer = 0; layer < GroundLayerCount; ++layer) {
        const double exact = share[layer] / total * 255;
        // Rounding down loses less than one unit per layer, so the shortfall handed out below is
        // smaller than the number of layers and the index stays inside the array.
        weights[layer] = static_cast<std::uint8_t>(std::floor(exact));
        given += weights[layer];
        // The layer is stored negated so that the descending sort puts the lower layer first on a
        // tie. Two equal shares come to 127.5 each: both get 127, and layer 0 takes the missing
        // unit, giving 128 and 127.
        remainders[layer] = {exact - std::floor(exact), -layer};
    }
    std::ranges::sort(remainders, std::greater<>());
    for (int i = 0; given < 255; ++i, ++given) ++weights[-remainders[i].second];
    return weights;
}

}  // namespace

TerrainCopier::Grid TerrainCopier::Quarter(const Grid& source, int a, int b) {
    RequireSquare(source);
    const int n = source.rows;
    const int h = n / 2;
    Grid quarter{h, h, source.layers, std::vector<float>(std::size_t(h) * h * source.layers)};
    auto index = [&](int half, int i) {
        // Both halves include the sample at the middle, so neighbouring quarters share an edge.
        // With n = 8 and h = 4, the first half reads samples 0, 1, 2, 3 and the second 3, 4, 5, 7.
        // RequireSquare guarantees h of at least 2, which keeps the division from being by zero.
        return static_cast<int>(std::floor((half * 0.5 + 0.5 * i / double(h - 1)) * (n - 1)));
    };
    for (int i = 0; i < h; ++i)
        for (int k = 0; k < h; ++k)
            for (int layer = 0; layer < source.layers; ++layer)
                quarter.At(i, k, layer) = source.At(index(a, i), index(b, k), layer);
    return quarter;
}

// Interpolates between the four surrounding samples. newWidth counts rows and newHeight columns,
// and both must be at least 2 because one less is the divisor. The first and last targets fall
// exactly on the first and last source samples, so edges shared by two quarters stay equal when
// resized to the same size.
TerrainCopier::Grid TerrainCopier::ResizeHeights(const Grid& heights, int newWidth, int newHeight) {
    if (newWidth < 2 || newHeight < 2 || heights.rows < 1 || heights.columns < 1)
        throw std::invalid_argument("resampling needs at least 2 × 2 target samples");
    Grid out{newWidth, newHeight, heights.layers,
             std::vector<float>(std::size_t(newWidth) * newHeight * heights.layers)};
    for (int i = 0; i < newWidth; ++i) {
        // Going from 4 rows to 7, target row 3 lands at 3 / 6 * 3 = 1.5, halfway between source
        // rows 1 and 2.
        const double r = double(i) / (newWidth - 1) * (heights.rows - 1);
        const int r0 = std::min(static_cast<int>(r), heights.rows - 1);
        // On the last row there is no next one; the clamp reads the same row twice.
        const int r1 = std::min(r0 + 1, heights.rows - 1);
        const double fr = r - r0;
        for (int k = 0; k < newHeight; ++k) {
            const double c = double(k) / (newHeight - 1) * (heights.columns - 1);
            const int c0 = std::min(static_cast<int>(c), heights.columns - 1);
            const int c1 = std::min(c0 + 1, heights.columns - 1);
            const double fc = c - c0;
            for (int layer = 0; layer < heights.layers; ++layer) {
                const double top =
                    heights.At(r0, c0, layer) * (1 - fc) + heights.At(r0, c1, layer) * fc;
                const double bottom =
                    heights.At(r1, c0, layer) * (1 - fc) + heights.At(r1, c1, layer) * fc;
                out.At(i, k, layer) = static_cast<float>(top * (1 - fr) + bottom * fr);
            }
        }
    }
    return out;
}

// Tiles are addressed by column and then row, grids by row and then column, so the arguments swap
// places here and wherever samples are written back.
TerrainCopier::Grid TerrainCopier::HeightsOf(const MapTile& tile) {
    const int n = tile.Samples();
    Grid grid{n, n, 1, std::vector<float>(std::size_t(n) * n)};
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            grid.At(row, column) = tile.SampleHeight(column, row);
    return grid;
}

TerrainCopier::Grid TerrainCopier::WeightsOf(const MapTile& tile) {
    const int n = tile.LayerSamples();
    Grid grid{n, n, GroundLayerCount, std::vector<float>(std::size_t(n) * n * GroundLayerCount)};
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            for (int layer = 0; layer < GroundLayerCount; ++layer)
                grid.At(row, column, layer) = tile.LayerSample(column, row)[layer];
    return grid;
}

void TerrainCopier::DivideTerrain(const MapTile& originalTerrain,
                                  std::array<MapTile, 4>& targetTerrains) {
    const Grid source = HeightsOf(originalTerrain);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            MapTile& target = targetTerrains[2 * a + b];
            const Grid resized =
                ResizeHeights(Quarter(source, a, b), target.Samples(), target.Samples());
            for (int row = 0; row < target.Samples(); ++row)
                for (int column = 0; column < target.Samples(); ++column)
                    target.SetHeight(column, row, resized.At(row, column));
        }
}

void TerrainCopier::CopySplatMap(const MapTile& originalTerrain,
                                 std::array<MapTile, 4>& targetTerrains) {
    const Grid source = WeightsOf(originalTerrain);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            MapTile& target = targetTerrains[2 * a + b];
            const int n = target.LayerSamples();
            const Grid resized = ResizeSplatMap(Quarter(source, a, b), n, n);
            // Resampled weights are fractions that need not add up to 255, so each sample is
            // brought back to whole numbers with that sum.
            for (int row = 0; row < n; ++row)
                for (int column = 0; column < n; ++column)
                    target.SetLayerSample(column, row, Renormalised(resized, row, column));
        }
}

std::array<MapTile, 4> TerrainCopier::Split(const MapTile& source, int samples, int layerSamples) {
    // Checked before any tile is built; Quarter's own check would only come once the targets
    // exist.
    if (source.Samples() / 2 < 2 || source.LayerSamples() / 2 < 2 || samples < 2 ||
        layerSamples < 2)
        throw std::invalid_argument(
            "the split needs at least 4 source samples a side and 2 "
            "target samples a side");
    const float half = source.Size() / 2;
    auto quarter = [&](int a, int b) {
        return MapTile(source.OriginX() + b * half, source.OriginZ() + a * half, half, samples,
                       layerSamples);
    };
    // This order has to match the index 2 * a + b used when filling. For a source of size 100 at
    // the origin, entry 1 starts at x 50, z 0 and entry 2 at x 0, z 50.
    std::array<MapTile, 4> targets{quarter(0, 0), quarter(0, 1), quarter(1, 0), quarter(1, 1)};
    DivideTerrain(source, targets);
    CopySplatMap(source, targets);
    return targets;
}

}  // namespace game
