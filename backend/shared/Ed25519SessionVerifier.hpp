#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "backend/shared/SessionVerifier.hpp"
#include "backend/shared/SignedToken.hpp"

namespace backend {

// Verifies session tokens signed with the backend's Ed25519 key.
class Ed25519SessionVerifier : public SessionVerifier {
public:
    static constexpr const char* kDefaultIssuer = "farhollow-backend";

    Ed25519SessionVerifier(const Ed25519PublicKey& publicKey, std::string audience,
                           std::string issuer = kDefaultIssuer);
    // Reads the public key file that the backend writes into its data folder; null when the file
    // is missing or malformed.
    static std::unique_ptr<Ed25519SessionVerifier> FromKeyFile(const std::filesystem::path& file,
                                                               std::string audience,
                                                               std::string issuer = kDefaultIssuer);

    std::optional<VerifiedSession> Verify(std::string_view token,
                                          std::chrono::system_clock::time_point now) const override;

private:
    Ed25519PublicKey publicKey;
    std::string audience;
    std::string issuer;
};

}  // namespace backend
