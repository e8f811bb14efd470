#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <CLI/CLI.hpp>

namespace game {

// The command line of the world generators: --tables DIR, --map DIR and --seed N.
struct ToolOptions {
    std::filesystem::path tables = "data/tables";
    std::filesystem::path map = "data/map";
    std::optional<std::uint32_t> seed;

    // Declares the options on `app`, to be read into `options`.
    static void Declare(CLI::App& app, ToolOptions& options);
};

}  // namespace game
