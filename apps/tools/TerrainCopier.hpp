#pragma once

#include <array>
#include <vector>

#include "game/terrain/MapTile.hpp"

namespace game {

// Cuts one map tile into four with resampled heights and ground-layer weights: target 2a + b
// takes the source's half a along the rows (z) and half b along the columns (x), at the
// target's own resolution. Quarters share their middle row and column, as neighbours do.
class TerrainCopier {
public:
    // A rows × columns grid, row-major; a layer map holds `layers` values per point.
    struct Grid {
        int rows = 0;
        int columns = 0;
        int layers = 1;
        std::vector<float> values;
        float& At(int row, int column, int layer = 0) {
            return values[(std::size_t(row) * columns + column) * layers + layer];
        }
        float At(int row, int column, int layer = 0) const {
            return values[(std::size_t(row) * columns + column) * layers + layer];
        }
    };

    // The four targets of `source`: each covers a quarter of its ground; `samples` and
    // `layerSamples` are the targets' resolutions. Throws std::invalid_argument for sizes the
    // split cannot take (a half of fewer than two samples, a target of fewer than two).
    static std::array<MapTile, 4> Split(const MapTile& source, int samples, int layerSamples);

    // Writes each quarter of the source's heights into its target, resampled to its resolution.
    static void DivideTerrain(const MapTile& originalTerrain,
                              std::array<MapTile, 4>& targetTerrains);
    // The same for the layer weights; each point's weights are scaled back to add up to 255.
    static void CopySplatMap(const MapTile& originalTerrain,
                             std::array<MapTile, 4>& targetTerrains);

    // Quarter (a, b) of an N × N grid: an (N / 2) × (N / 2) grid, every layer copied.
    static Grid Quarter(const Grid& source, int a, int b);
    // Bilinear resampling to newWidth rows × newHeight columns, edges onto edges.
    static Grid ResizeHeights(const Grid& heights, int newWidth, int newHeight);
    static Grid ResizeSplatMap(const Grid& weights, int newWidth, int newHeight) {
        return ResizeHeights(weights, newWidth, newHeight);
    }

    static Grid HeightsOf(const MapTile& tile);
    static Grid WeightsOf(const MapTile& tile);
};

}  // namespace game
