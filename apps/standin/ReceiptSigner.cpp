/*
 * Settles one Ed25519 signing key at construction, read from disk or newly made, and then signs
 * one token per purchase with it. Sign only reads that key, so receipts from before and after a
 * restart on the same folder check against the same public key.
 */
#include "apps/standin/ReceiptSigner.hpp"

#include <sodium.h>

#include <stdexcept>

#include "backend/shared/Base64Url.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"

ReceiptSigner::ReceiptSigner(const std::filesystem::path& folder) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    std::filesystem::create_directories(folder);
    const auto secretFile = folder / kSecretKeyFile;
    backend::Ed25519PublicKey publicKey{};
    if (auto kept = backend::Ed25519KeyFile::ReadSecret(secretFile)) {
        secretKey = *kept;
        crypto_sign_ed25519_sk_to_pk(publicKey.data(), secretKey.data());
    } else {
        // A file that is there but yields no key stops the start, since making a new pair would
        // overwrite it and leave earlier receipts unverifiable.
        if (std::filesystem::exists(secretFile))
            throw std::runtime_error("the store key " + secretFile.string() + " is not a key");
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        if (!backend::Ed25519KeyFile::WriteSecret(secretFile, secretKey))
            throw std::runtime_error("cannot write the store key " + secretFile.string());
    }
    if (!backend::Ed25519KeyFile::WritePublic(folder / kPublicKeyFile, publicKey))
        throw std::runtime_error("cannot write the store's public key in " + folder.string());
}

std::string ReceiptSigner::Sign(const std::string& productId) const {
    // 16 random bytes tell two receipts for the same product apart; no list of issued ids is kept.
    unsigned char transaction[16];
    randombytes_buf(transaction, sizeof transaction);
    const std::string transactionId = backend::Base64Url::Encode(
        {reinterpret_cast<const char*>(transaction), sizeof transaction});
    return backend::SignedToken::Sign({{"productId", productId}, {"transactionId", transactionId}},
                                      secretKey);
}
