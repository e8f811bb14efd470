// farhollow: the client. A window where a display exists; `--headless --bot` plays by itself.
//   farhollow [--headless] [--bot] [--dev-account NAME] [--backend HOST:PORT] [--data DIR]
//             [--protected DIR] [--version-url URL] [--screenshot FILE]
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/client/ClientProgram.hpp"

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

bool ParseBackend(const std::string& text, game::ClientSettings& settings) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int value = std::stoi(port);
    if (value < 1 || value > 65535) return false;
    settings.backendHost = text.substr(0, colon);
    settings.backendPort = value;
    return true;
}

bool Parse(const std::vector<std::string>& args, game::ClientSettings& settings) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--headless") {
            settings.headless = true;
        } else if (a == "--bot") {
            settings.bot = true;
        } else if (a == "--dev-account" && hasValue) {
            settings.devAccount = args[++i];
        } else if (a == "--backend" && hasValue) {
            if (!ParseBackend(args[++i], settings)) {
                std::fprintf(stderr, "farhollow: --backend takes HOST:PORT\n");
                return false;
            }
        } else if (a == "--data" && hasValue) {
            settings.dataFolder = args[++i];
        } else if (a == "--protected" && hasValue) {
            settings.protectedFolder = args[++i];
        } else if (a == "--screenshot" && hasValue) {
            settings.screenshotFile = args[++i];
        } else if (a == "--version-url" && hasValue) {
            settings.versionUrl = args[++i];
        } else {
            std::fprintf(stderr, "farhollow: unknown or incomplete option '%s'\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    game::ClientSettings settings;
    if (!Parse(std::vector<std::string>(argv + 1, argv + argc), settings)) return 2;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    game::ClientProgram client(settings);
    if (!client.Start()) return 1;
    client.Run(stopRequested);
    return 0;
}
