// farhollow-server: the authoritative game server, headless.
//   farhollow-server [--data DIR] [--persistent-data DIR] [--address A] [--port P] [--session-key
//   FILE]
//                    [--session-audience NAME] [--backend HOST:PORT]
//                    [--backend-key FILE] [--service-key-file FILE] [--dev-tokens]
//                    [--frame-stats SECONDS] [--max-connections COUNT]
#include <atomic>
#include <csignal>

#include "engine/cli/CommandLine.hpp"
#include "game/app/server/ServerProgram.hpp"

namespace {

// Has static storage because a signal handler takes no argument of the program's own and can reach
// only such objects. RequestStop sets it, and Run is given it.
std::atomic<bool> stopRequested{false};

// Leaves the flag set for good: a second signal changes nothing, and nothing here sets it back to
// false.
void RequestStop(int) {
    stopRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
    // Holds the defaults as well as the results: the options below are bound to its fields, and
    // capture_default_str copies the current value into the help, so a default is changed in
    // ServerSettings and not here.
    game::ServerSettings settings;
    CLI::App app("The authoritative game server, headless.", "farhollow-server");
    app.add_option("--data", settings.dataFolder, "the data folder")->capture_default_str();
    app.add_option("--persistent-data", settings.persistentDataFolder,
                   "the folder of what the server keeps across runs (research lists)")
        ->capture_default_str();
    app.add_option("--address", settings.address, "the address to listen on")
        ->capture_default_str();
    app.add_option("--port", settings.port, "the port to listen on")
        ->check(engine::CommandLine::Port())
        ->capture_default_str();
    app.add_option("--session-key", settings.sessionKeyFile,
                   "the backend's session public key; connections are verified with it");
    app.add_option("--session-audience", settings.sessionAudience,
                   "the audience the session tokens name")
        ->capture_default_str();
    app.add_option("--backend", settings.backendAddress,
                   "the backend's HOST:PORT, where the server writes its online count");
    app.add_option("--backend-key", settings.backendKeyFile,
                   "the server's write credential for the backend");
    app.add_option("--service-key-file", settings.serviceKeyFile,
                   "the backend's read-only service key: accounts whose \"Banned\" is true are "
                   "not bound");
    app.add_flag("--dev-tokens", settings.allowDevelopmentTokens,
                 "also accept development tokens (local development only)");
    // The range is tested on a typed value only, so the field's own default is not held to it. 0.5
    // is refused, while 1 and 3600 are accepted.
    app.add_option("--frame-stats", settings.frameStatsInterval,
                   "seconds between two \"frame stats\" log lines (frames/s, work per frame, "
                   "network thread CPU per frame)")
        ->check(CLI::Range(1.0, 3600.0));
    // Both ends are allowed: 1 and 4000 pass, 0 and 4001 stop the program at parsing.
    app.add_option("--max-connections", settings.maxConnections,
                   "connections the server holds at once")
        ->check(CLI::Range(1, 4000))
        ->capture_default_str();
    // Comes before the server is constructed, so a bad command line ends the run without one.
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;

    // From here on both signals ask for an orderly end through the flag instead of killing the
    // process.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    game::ServerProgram server(settings);
    if (!server.Start()) return 1;
    server.Run(stopRequested);
    // Logged after Run has returned, so the line marks an orderly end. The server lives until main
    // returns, so its world and log can still be used here.
    server.GetWorld().GetLog().Info("server stopped");
    return 0;
}
