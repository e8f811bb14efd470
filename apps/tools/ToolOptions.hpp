#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace game {

// The command line of the world generators: --tables DIR, --map DIR and --seed N.
struct ToolOptions {
    std::filesystem::path tables = "data/tables";
    std::filesystem::path map = "data/map";
    std::optional<std::uint32_t> seed;

    // None (with a message in `error`) for an unknown option or a bad value.
    static std::optional<ToolOptions> Parse(int argc, char** argv, std::string& error);
    static constexpr const char* Usage = "[--tables DIR] [--map DIR] [--seed N]";
};

}  // namespace game
