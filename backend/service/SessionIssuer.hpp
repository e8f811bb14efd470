#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "backend/shared/SignedToken.hpp"

namespace backend {

// Signs session tokens: {"iss", "aud", "sub" (account id), "name" (display name), "iat", "exp"}.
// The key pair lives in the data folder ("session_ed25519.key", owner-only, and
// "session_ed25519.pub" for game servers) and is made on first start.
class SessionIssuer {
public:
    static constexpr const char* kSecretKeyFile = "session_ed25519.key";
    static constexpr const char* kPublicKeyFile = "session_ed25519.pub";

    SessionIssuer(const std::filesystem::path& dataFolder, std::string issuer, std::string audience,
                  std::chrono::seconds lifetime);

    struct Issued {
        std::string token;
        std::int64_t expiresAt = 0;  // seconds since the epoch
    };
    Issued Issue(const std::string& accountId, const std::string& displayName) const;

    const Ed25519PublicKey& PublicKey() const { return publicKey; }
    const std::string& Issuer() const { return issuer; }
    const std::string& Audience() const { return audience; }

private:
    Ed25519SecretKey secretKey{};
    Ed25519PublicKey publicKey{};
    std::string issuer;
    std::string audience;
    std::chrono::seconds lifetime;
};

}  // namespace backend
