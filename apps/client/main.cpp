// farhollow: the client. A window where a display exists; `--headless --bot` plays by itself.
//   farhollow [--headless] [--bot] [--dev-account NAME] [--backend HOST:PORT] [--data DIR]
//             [--protected DIR] [--preferences FILE] [--version-url URL] [--probe-url URL]
//             [--store URL] [--provider URL] [--adverts URL]
//             [--screenshot FILE]
#include <atomic>
#include <csignal>
#include <string>

#include "engine/cli/CommandLine.hpp"
#include "game/app/client/ClientProgram.hpp"

namespace {

// Set by the signal handler and handed to Run. It is atomic because a signal can arrive at any
// moment, on any thread that does not block it.
std::atomic<bool> stopRequested{false};

// Does nothing but set the flag, since very few operations are allowed inside a signal handler;
// the actual shutdown is left to ordinary code.
void RequestStop(int) {
    stopRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
    game::ClientSettings settings;
    CLI::App app("The client: a window, or headless as a bot.", "farhollow");
    // The options write straight into the fields of settings, so an option that is not given
    // leaves its field at the default from ClientSettings.
    app.add_flag("--headless", settings.headless, "no window, GPU or sound device");
    app.add_flag("--bot", settings.bot, "play by itself (with --headless)");
    app.add_option("--dev-account", settings.devAccount,
                   "development sign-in with this account name");
    // One argument fills two fields, hence a callback: "localhost:9000" sets the host to
    // "localhost" and the port to 9000. A callback has no bound variable to read a default from,
    // so the one shown in the help is put together by hand.
    app.add_option_function<std::string>(
           "--backend",
           [&settings](const std::string& text) {
               // CLI11 runs the check before this callback. The result is dereferenced without a
               // test, so the check must stay on this option.
               const auto address = engine::CommandLine::ParseHostPort(text);
               settings.backendHost = address->host;
               settings.backendPort = address->port;
           },
           "the backend's address")
        ->check(engine::CommandLine::HostAndPort())
        ->default_str(settings.backendHost + ":" + std::to_string(settings.backendPort));
    app.add_option("--data", settings.dataFolder, "the data folder")->capture_default_str();
    app.add_option("--protected", settings.protectedFolder,
                   "the folder of this player's kept secrets")
        ->capture_default_str();
    app.add_option("--preferences", settings.preferencesFile,
                   "the file of this player's settings (preferences.json beside the protected "
                   "folder)");
    app.add_option("--screenshot", settings.screenshotFile,
                   "write a screenshot here once the player is in the world");
    app.add_option("--version-url", settings.versionUrl,
                   "the version record's address (none: no check)");
    app.add_option("--probe-url", settings.probeUrl,
                   "the connectivity probe's address (none: no probe)");
    app.add_option("--store", settings.storeUrl,
                   "the purchase store's address, http://HOST:PORT (none: no purchases)");
    app.add_option("--provider", settings.providerUrl,
                   "the identity provider's issuer address (none: no provider sign-in)");
    app.add_option("--adverts", settings.advertsUrl,
                   "the advert network's address, http://HOST:PORT (none: no adverts)");
    // A value means that the run ends here with that exit code; an empty result means carry on.
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;

    // Installed before Start, so that a signal during start-up sets the flag instead of ending the
    // process at once.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    game::ClientProgram client(settings);
    // Run is reached only after a successful start.
    if (!client.Start()) return 1;
    client.Run(stopRequested);
    return 0;
}
