#pragma once

#include <httplib.h>

#include <string>
#include <thread>

#include "apps/standin/ReceiptSigner.hpp"

// The local store: POST /purchase with {"productId": TEXT} completes a purchase at once and
// answers {"productId", "receipt"}, the receipt signed by `signer`.
class StoreStandin {
public:
    static constexpr std::size_t kMaxProductIdBytes = 128;

    explicit StoreStandin(const ReceiptSigner& signer);
    ~StoreStandin();

    // Listens on `host`:`port` (0: any free port) and answers the port; throws when it cannot.
    int Start(const std::string& host, int port);
    void Stop();

private:
    const ReceiptSigner& signer;
    httplib::Server server;
    std::thread serving;
};
