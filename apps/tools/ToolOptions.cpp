/*
 * Binds the options to the caller's ToolOptions, which must outlive the parse, since CLI11 writes
 * there; without --seed, seed stays empty.
 */
#include "apps/tools/ToolOptions.hpp"

namespace game {

void ToolOptions::Declare(CLI::App& app, ToolOptions& options) {
    app.add_option("--tables", options.tables, "the content tables' folder")->capture_default_str();
    app.add_option("--map", options.map, "the map folder")->capture_default_str();
    app.add_option("--seed", options.seed,
                   "the generator's seed, a whole number from 0 to 4294967295 (default: its own)");
}

}  // namespace game
