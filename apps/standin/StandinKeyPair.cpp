/*
 * Reads or makes a key pair in a folder and leaves both halves in public members, usable as soon
 * as the constructor returns.
 */
#include "apps/standin/StandinKeyPair.hpp"

#include <sodium.h>

#include <stdexcept>

#include "backend/shared/Ed25519KeyFile.hpp"

StandinKeyPair::StandinKeyPair(const std::filesystem::path& folder, const char* secretName,
                               const char* publicName) {
    // A negative result is the only failure: libsodium answers 1 when it was started before, as it
    // is for a second key pair in one process.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    std::filesystem::create_directories(folder);
    const auto secretFile = folder / secretName;
    if (auto kept = backend::Ed25519KeyFile::ReadSecret(secretFile)) {
        secretKey = *kept;
        // A libsodium Ed25519 secret key carries its public key, so the secret file alone restores
        // the pair.
        crypto_sign_ed25519_sk_to_pk(publicKey.data(), secretKey.data());
    } else {
        if (std::filesystem::exists(secretFile))
            throw std::runtime_error("the key " + secretFile.string() + " is not a key");
        crypto_sign_keypair(publicKey.data(), secretKey.data());
        if (!backend::Ed25519KeyFile::WriteSecret(secretFile, secretKey))
            throw std::runtime_error("cannot write the key " + secretFile.string());
    }
    if (!backend::Ed25519KeyFile::WritePublic(folder / publicName, publicKey))
        throw std::runtime_error("cannot write a public key in " + folder.string());
}
