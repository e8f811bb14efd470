// farhollow-mapshot: renders the whole map from above, tile by tile, with the game's renderer
// into one picture, MapScreenshot123.png in the given folder. Needs a display.
#include <exception>
#include <filesystem>
#include <iostream>

#include "apps/tools/MapScreenshot.hpp"
#include "apps/tools/MapTopDownRenderer.hpp"
#include "engine/cli/CommandLine.hpp"

// The option defaults are the ones MapScreenshot declares, so they are kept in one place. Options
// bind to these variables by reference, which is why the variables are filled before the options
// are declared and read only after parsing.
int main(int argc, char** argv) {
    game::MapScreenshot shot;
    std::filesystem::path data = "data";
    std::filesystem::path out = ".";
    float height = 400;
    std::vector<float> start{shot.startPosition.x, shot.startPosition.y};
    std::vector<float> end{shot.endPosition.x, shot.endPosition.y};
    CLI::App app("Renders the whole map from above into one picture.", "farhollow-mapshot");
    app.add_option("--out", out, "the folder for " + std::string(game::MapScreenshot::FileName))
        ->capture_default_str();
    app.add_option("--data", data, "the data folder")->capture_default_str();
    app.add_option("--tile-resolution", shot.tileResolution, "pixels a side of each tile")
        ->capture_default_str();
    app.add_option("--orthographic-size", shot.orthographicSize,
                   "half the world width a tile shows")
        ->capture_default_str();
    app.add_option("--start", start, "world x and z of the first tile's centre")
        ->expected(2)
        ->capture_default_str();
    app.add_option("--end", end, "world x and z the tiles reach")
        ->expected(2)
        ->capture_default_str();
    app.add_option("--height", height, "the camera's height")->capture_default_str();
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    // The two positions travel through vectors so that each option can take a pair of numbers;
    // expected(2) ensures both elements exist here.
    shot.startPosition = {start[0], start[1]};
    shot.endPosition = {end[0], end[1]};
    try {
        shot.Plan();  // refuses a bad plan before a window opens
        // Resolution and orthographic size must be the ones in `shot`: CaptureMap rejects tiles of
        // another size, and a different view width would leave gaps or overlaps between them. The
        // height doesn't change the scale, as the projection is orthographic.
        game::MapTopDownRenderer renderer(data, shot.tileResolution, shot.orthographicSize, height);
        // The callback borrows the renderer, which outlives the call. Progress goes to standard
        // output and failures to standard error.
        shot.CaptureMap(
            [&](const game::MapScreenshot::Tile& tile) { return renderer.Render(tile); }, out,
            [](const std::string& line) { std::cout << line << "\n"; });
    } catch (const std::exception& e) {
        std::cerr << "farhollow-mapshot: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
