// farhollow-backend: accounts and the realtime JSON tree over HTTP. See ServiceConfig for the
// options (or --help); prints "farhollow-backend listening on HOST:PORT" once it serves, stops on
// SIGINT or SIGTERM. `farhollow-backend [options] admin TASK ...` runs an operator task instead
// (see AdminCommand).
#include <signal.h>

#include <cstdio>
#include <exception>

#include "apps/backend/BackendCommandLine.hpp"
#include "backend/service/BackendService.hpp"

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, so that only the wait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    BackendCommandLine commandLine;
    if (auto status = commandLine.Parse(argc, argv)) return *status;

    try {
        const backend::ServiceConfig config = commandLine.Config();
        backend::BackendService service(config);
        if (commandLine.Admin().Chosen()) return commandLine.Admin().Run(service);
        int port = service.Start();
        std::printf("farhollow-backend listening on %s:%d\n", config.host.c_str(), port);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        service.Stop();
        std::printf("farhollow-backend stopped\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "farhollow-backend: %s\n", error.what());
        return 1;
    }
    return 0;
}
