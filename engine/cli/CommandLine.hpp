#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace engine {

// Every program's command line goes through here: options declared on a CLI::App, `--help` on
// each, and one reading of ports and addresses.
class CommandLine {
public:
    // Parses argv into what `app` declares. Answers an exit status when the program stops here:
    // 0 after printing the help, 2 (with the reason on stderr) for a bad command line.
    static std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);

    // A port written in decimal, from `lowest` to 65535; none for anything else.
    static std::optional<std::uint16_t> ParsePort(std::string_view text, int lowest = 0);
    // The check of a port option (CLI::Option::check).
    static CLI::Validator Port(int lowest = 0);

    struct HostPort {
        std::string host;
        std::uint16_t port = 0;
    };
    // "HOST:PORT" with a non-empty host and a port from 1 to 65535; the last colon splits.
    static std::optional<HostPort> ParseHostPort(std::string_view text);
    static CLI::Validator HostAndPort();
};

}  // namespace engine
