#pragma once

#include <filesystem>

#include "backend/shared/SignedToken.hpp"

// An Ed25519 key pair kept in a folder: read from `secretName` there, made at first start; the
// public key (what the backend is given) is written to `publicName` each time. Throws when the
// folder cannot hold it.
class StandinKeyPair {
public:
    StandinKeyPair(const std::filesystem::path& folder, const char* secretName,
                   const char* publicName);

    backend::Ed25519SecretKey secretKey{};
    backend::Ed25519PublicKey publicKey{};
};
