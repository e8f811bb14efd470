#pragma once

#include <httplib.h>

#include <string>

#include "apps/standin/ReceiptSigner.hpp"

// The local store: POST /purchase with {"productId": TEXT} completes a purchase at once and
// answers {"productId", "receipt"}, the receipt signed by `signer`.
class StoreStandin {
public:
    static constexpr std::size_t kMaxProductIdBytes = 128;

    StoreStandin(const ReceiptSigner& signer, httplib::Server& server);

private:
    const ReceiptSigner& signer;
};
