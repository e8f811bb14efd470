// farhollow-nodegen: spreads resource nodes, bushes and player spawn points over the map tiles
// that farhollow-mapgen wrote, and writes their tables beside the tiles.
#include <exception>
#include <iostream>

#include "apps/tools/MapGenerator.hpp"
#include "apps/tools/NodeGenerator.hpp"
#include "apps/tools/ToolOptions.hpp"
#include "engine/cli/CommandLine.hpp"
#include "game/terrain/MapTileIndex.hpp"
#include "game/terrain/TerrainPads.hpp"
#include "game/world/tables/GameTables.hpp"

int main(int argc, char** argv) {
    game::ToolOptions options;
    CLI::App app("Spreads resource nodes, bushes and player spawn points over the map tiles.",
                 "farhollow-nodegen");
    game::ToolOptions::Declare(app, options);
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    try {
        auto tables = game::GameTables::Load(options.tables);
        // The terrain's own seed comes with the tiles, so the ranges match the ground.
        game::MapTileIndex index = game::MapTileIndex::Load(options.map);
        game::TerrainModel model = game::MapGenerator::Model(*tables, index.seed);
        game::MapTileSet ground = game::MapTileSet::Load(options.map);
        game::NodeGenerator generator(model, ground, game::TerrainPads::AuthoredPoints(*tables),
                                      options.seed.value_or(game::NodeGenerator::DefaultSeed));
        game::NodeGenerator::Write(generator.Run(), options.map);
    } catch (const std::exception& e) {
        std::cerr << "farhollow-nodegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
