// farhollow-server: the authoritative game server, headless.
//   farhollow-server [--data DIR] [--address A] [--port P] [--session-key FILE]
//                    [--session-audience NAME] [--backend HOST:PORT --backend-key FILE]
//                    [--dev-tokens]
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/ServerProgram.hpp"

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

bool ParsePort(const std::string& text, std::uint16_t& port) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(text);
    if (value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

bool Parse(const std::vector<std::string>& args, game::ServerSettings& settings) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--dev-tokens") {
            settings.allowDevelopmentTokens = true;
        } else if (a == "--data" && hasValue) {
            settings.dataFolder = args[++i];
        } else if (a == "--address" && hasValue) {
            settings.address = args[++i];
        } else if (a == "--port" && hasValue) {
            if (!ParsePort(args[++i], settings.port)) {
                std::fprintf(stderr, "farhollow-server: --port takes a number from 0 to 65535\n");
                return false;
            }
        } else if (a == "--session-key" && hasValue) {
            settings.sessionKeyFile = args[++i];
        } else if (a == "--session-audience" && hasValue) {
            settings.sessionAudience = args[++i];
        } else if (a == "--backend" && hasValue) {
            settings.backendAddress = args[++i];
        } else if (a == "--backend-key" && hasValue) {
            settings.backendKeyFile = args[++i];
        } else {
            std::fprintf(stderr, "farhollow-server: unknown or incomplete option '%s'\n",
                         a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    game::ServerSettings settings;
    if (!Parse(std::vector<std::string>(argv + 1, argv + argc), settings)) return 2;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    game::ServerProgram server(settings);
    if (!server.Start()) return 1;
    server.Run(stopRequested);
    server.GetWorld().GetLog().Info("server stopped");
    return 0;
}
