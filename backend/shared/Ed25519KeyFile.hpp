#pragma once

#include <filesystem>
#include <optional>

#include "backend/shared/SignedToken.hpp"

namespace backend {

// Key files hold one line of URL-safe base64: 32 bytes for a public key, 64 for a secret key.
class Ed25519KeyFile {
public:
    static std::optional<Ed25519PublicKey> ReadPublic(const std::filesystem::path& file);
    static std::optional<Ed25519SecretKey> ReadSecret(const std::filesystem::path& file);
    // The secret key file is made readable by its owner only.
    static bool WritePublic(const std::filesystem::path& file, const Ed25519PublicKey& key);
    static bool WriteSecret(const std::filesystem::path& file, const Ed25519SecretKey& key);
};

}  // namespace backend
