// farhollow-standin: the local stand-in for the phone's purchase store. Completes purchases at
// once and answers receipts signed with its own key (made in --keys at first start; the backend
// checks them with --store-key KEYS/store_ed25519.pub). Prints "farhollow-standin listening on
// HOST:PORT" once it serves, stops on SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "apps/standin/StoreStandin.hpp"
#include "engine/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, so that only the wait below receives them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::filesystem::path keys;
    std::string host = "127.0.0.1";
    int port = 8471;
    CLI::App app("The local purchase store: signs a receipt for each purchase.",
                 "farhollow-standin");
    app.add_option("--keys", keys, "the folder of the store's key pair")->required();
    app.add_option("--host", host, "the address to listen on")->capture_default_str();
    app.add_option("--port", port, "the TCP port (0: any free one)")
        ->check(engine::CommandLine::Port())
        ->capture_default_str();
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;

    try {
        const ReceiptSigner signer(keys);
        StoreStandin store(signer);
        const int bound = store.Start(host, port);
        std::printf("farhollow-standin listening on %s:%d\n", host.c_str(), bound);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        store.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "farhollow-standin: %s\n", error.what());
        return 1;
    }
    return 0;
}
