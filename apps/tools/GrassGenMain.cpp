// farhollow-grassgen: spreads grass clumps over the meadows of the map tiles that
// farhollow-mapgen wrote, and writes the grass list beside the tiles.
#include <exception>
#include <iostream>

#include "apps/tools/GrassGenerator.hpp"
#include "apps/tools/ToolOptions.hpp"
#include "engine/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    game::ToolOptions options;
    CLI::App app("Spreads grass clumps over the meadows of the map tiles.", "farhollow-grassgen");
    game::ToolOptions::Declare(app, options);
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    try {
        game::MapTileSet ground = game::MapTileSet::Load(options.map);
        game::GrassGenerator generator(ground,
                                       options.seed.value_or(game::GrassGenerator::DefaultSeed));
        game::GrassGenerator::Write(game::GrassGenerator::Record(generator.Clumps()), options.map);
    } catch (const std::exception& e) {
        std::cerr << "farhollow-grassgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
