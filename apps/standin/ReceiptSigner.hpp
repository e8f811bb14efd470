#pragma once

#include <filesystem>
#include <string>

#include "backend/shared/SignedToken.hpp"

// Signs purchase receipts with the store's own key pair: {"productId", "transactionId"} claims
// in the backend's signed-token form, each with a fresh random transaction.
class ReceiptSigner {
public:
    static constexpr const char* kSecretKeyFile = "store_ed25519.key";
    static constexpr const char* kPublicKeyFile = "store_ed25519.pub";

    // Reads the key pair kept in `folder`, making one there at first start; the public key file
    // (the backend's --store-key) is written each time. Throws when the folder cannot hold it.
    explicit ReceiptSigner(const std::filesystem::path& folder);

    std::string Sign(const std::string& productId) const;

private:
    backend::Ed25519SecretKey secretKey{};
};
