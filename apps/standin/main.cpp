// farhollow-standin: the local stand-ins for the phone's outside services, on one port: the
// purchase store (receipts signed with its key, made in --keys at first start; the backend checks
// them with --store-key KEYS/store_ed25519.pub), the identity provider (ID tokens; the backend's
// --provider-keys KEYS/provider_keys.json, issuer http://HOST:PORT) and the advert network
// (reward confirmations; the backend's --advert-key KEYS/adverts_ed25519.pub). Prints
// "farhollow-standin listening on HOST:PORT" once it serves, stops on SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "apps/standin/AdvertNetwork.hpp"
#include "apps/standin/ProviderStandin.hpp"
#include "apps/standin/StandinServer.hpp"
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

    std::filesystem::path keys, adverts, pictures;
    std::string host = "127.0.0.1";
    int port = 8471;
    CLI::App app("The local stand-ins for the store, the identity provider and the advert network.",
                 "farhollow-standin");
    app.add_option("--keys", keys, "the folder of the stand-ins' key pairs")->required();
    app.add_option("--adverts", adverts, "the advert units (none: every advert fails to load)");
    app.add_option("--pictures", pictures,
                   "the test identities' profile pictures (none: no pictures are served)");
    app.add_option("--host", host, "the address to listen on")->capture_default_str();
    app.add_option("--port", port, "the TCP port (0: any free one)")
        ->check(engine::CommandLine::Port())
        ->capture_default_str();
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;

    try {
        StandinServer server;
        const ReceiptSigner signer(keys);
        StoreStandin store(signer, server.Routes());
        ProviderStandin provider(keys, server.Routes(), pictures);
        AdvertNetwork network(keys,
                              adverts.empty() ? decltype(AdvertNetwork::ReadUnits({})){}
                                              : AdvertNetwork::ReadUnits(adverts),
                              server.Routes());
        const int bound = server.Start(host, port);
        provider.SetIssuer("http://" + host + ":" + std::to_string(bound));
        std::printf("farhollow-standin listening on %s:%d\n", host.c_str(), bound);
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "farhollow-standin: %s\n", error.what());
        return 1;
    }
    return 0;
}
