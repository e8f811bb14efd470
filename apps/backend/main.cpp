// farhollow-backend: accounts and the realtime JSON tree over HTTP. See ServiceConfig for the
// options; prints "farhollow-backend listening on HOST:PORT" once it serves, stops on SIGINT or
// SIGTERM. `farhollow-backend [options] admin TASK ...` runs an operator task instead (see
// AdminCommand).
#include <signal.h>

#include <cstdio>
#include <exception>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/backend/AdminCommand.hpp"
#include "backend/service/BackendService.hpp"

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, so that only the wait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const auto admin = std::find(arguments.begin(), arguments.end(), "admin");
        auto config = backend::ServiceConfig::FromArguments({arguments.begin(), admin});
        backend::BackendService service(config);
        if (admin != arguments.end())
            return AdminCommand(service).Run({admin + 1, arguments.end()});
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
