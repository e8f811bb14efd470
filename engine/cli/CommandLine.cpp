/*
 * Parses program options through CLI11 and checks ports and addresses. Parse gives an exit status
 * when the program should stop and nothing when it should go on. The two validators wrap ParsePort
 * and ParseHostPort, so an option's check and a later conversion of its text accept the same
 * input.
 */
#include "engine/cli/CommandLine.hpp"

#include <cstdio>

namespace engine {

namespace {
// An option given twice takes its last value, as the programs always did.
void TakeLastOfRepeats(CLI::App& app) {
    // An empty filter selects every option. CLI11 otherwise rejects repeats of a single-value
    // option, so this must happen before parsing.
    for (CLI::Option* option : app.get_options(std::function<bool(CLI::Option*)>()))
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The overload with a filter lists declared subcommands; the plain one lists those already
    // parsed, and there are none yet.
    for (CLI::App* subcommand : app.get_subcommands(std::function<bool(CLI::App*)>()))
        TakeLastOfRepeats(*subcommand);
}
}  // namespace

std::optional<int> CommandLine::Parse(CLI::App& app, int argc, const char* const* argv) {
    TakeLastOfRepeats(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help is a parse "error" with status 0; CLI11 prints it.
        if (error.get_exit_code() == 0) return app.exit(error);
        std::fprintf(stderr, "%s: %s\nRun with --help for the options.\n", app.get_name().c_str(),
                     error.what());
        return 2;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> CommandLine::ParsePort(std::string_view text, int lowest) {
    // Signs and spaces are refused, and five digits at most keep std::stoi from overflowing:
    // "99999" converts, then fails the range test below.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const int value = std::stoi(std::string(text));
    if (value < lowest || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

CLI::Validator CommandLine::Port(int lowest) {
    return CLI::Validator(
        [lowest](std::string& text) {
            // CLI11 takes an empty string as success and other text as the error message.
            return ParsePort(text, lowest)
                       ? std::string()
                       : "takes a port number from " + std::to_string(lowest) + " to 65535";
        },
        "PORT");
}

std::optional<CommandLine::HostPort> CommandLine::ParseHostPort(std::string_view text) {
    // Splitting at the last colon lets the host hold colons: "::1:80" gives host "::1" and port
    // 80. "localhost:" fails because its port is empty.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto port = ParsePort(text.substr(colon + 1), 1);
    if (!port) return std::nullopt;
    return HostPort{std::string(text.substr(0, colon)), *port};
}

CLI::Validator CommandLine::HostAndPort() {
    return CLI::Validator(
        [](std::string& text) {
            return ParseHostPort(text) ? std::string() : std::string("takes HOST:PORT");
        },
        "HOST:PORT");
}

}  // namespace engine
