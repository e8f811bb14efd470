// farhollow-mapgen: writes the map tiles and their index from the terrain model, with the
// ground level under every authored point of the game tables, and the map's overview picture.
#include <exception>
#include <filesystem>
#include <iostream>

#include "apps/tools/MapGenerator.hpp"
#include "apps/tools/MapOverview.hpp"
#include "apps/tools/ToolOptions.hpp"
#include "engine/cli/CommandLine.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableError.hpp"

int main(int argc, char** argv) {
    game::ToolOptions options;
    CLI::App app("Writes the map tiles and their index from the terrain model.",
                 "farhollow-mapgen");
    game::ToolOptions::Declare(app, options);
    std::filesystem::path textures = "data/present/textures";
    app.add_option("--textures", textures, "the folder of the overview picture")
        ->capture_default_str();
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    try {
        auto tables = game::GameTables::Load(options.tables);
        game::TerrainModel model = game::MapGenerator::Model(
            *tables, options.seed.value_or(game::TerrainModel::DefaultSeed));
        game::MapGenerator::Write(model, options.map);
        game::MapOverview::Write(model, textures);
    } catch (const std::exception& e) {
        std::cerr << "farhollow-mapgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
