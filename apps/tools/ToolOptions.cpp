#include "apps/tools/ToolOptions.hpp"

#include <charconv>
#include <string_view>

namespace game {

std::optional<ToolOptions> ToolOptions::Parse(int argc, char** argv, std::string& error) {
    ToolOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            error = "missing value after " + std::string(arg);
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        if (arg == "--tables") {
            options.tables = value;
        } else if (arg == "--map") {
            options.map = value;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec != std::errc() || end != value.data() + value.size()) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return std::nullopt;
            }
            options.seed = seed;
        } else {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace game
