// farhollow-terraincopy: cuts one map tile into four quarter tiles with resampled heights and
// ground-layer weights, written as <stem>_0 to <stem>_3 (row-major from the south-west).
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/tools/TerrainCopier.hpp"
#include "apps/tools/WriteFileBytes.hpp"
#include "engine/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    std::filesystem::path tile;
    std::filesystem::path out = ".";
    int samples = 0;
    int layerSamples = 0;
    CLI::App app("Cuts one map tile into four with resampled heights and layer weights.",
                 "farhollow-terraincopy");
    app.add_option("--tile", tile, "the tile file to split")->required();
    app.add_option("--out", out, "the folder for the four tiles")->capture_default_str();
    app.add_option("--samples", samples,
                   "height samples a side of each target (default: the "
                   "source's)");
    app.add_option("--layer-samples", layerSamples,
                   "layer samples a side of each target (default: the source's)");
    // A status returned here ends the run before the tile is read and becomes the exit code.
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    try {
        const game::MapTile source = game::MapTile::Load(tile);
        // Split works out all four tiles before the output folder is made, so sizes it refuses
        // leave nothing on disk. Zero or a negative number takes the source's resolution: with a
        // 129-sample source, --samples 0 gives 129 and --samples 65 gives 65.
        const auto targets =
            game::TerrainCopier::Split(source, samples > 0 ? samples : source.Samples(),
                                       layerSamples > 0 ? layerSamples : source.LayerSamples());
        std::filesystem::create_directories(out);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // The index is Split's 2a + b, so tile 2 of north.map becomes north_2.map, the quarter
            // with a = 1 and b = 0.
            const std::filesystem::path file =
                out / (tile.stem().string() + "_" + std::to_string(i) + tile.extension().string());
            const auto bytes = targets[i].Serialize();
            // Each file is replaced on its own: if the third write throws, the first two new tiles
            // stay.
            game::WriteFileBytes(file, bytes.data(), bytes.size());
            std::cout << file.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "farhollow-terraincopy: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
