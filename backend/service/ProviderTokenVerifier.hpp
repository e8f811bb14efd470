#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "backend/shared/SignedToken.hpp"

namespace backend {

// Checks an identity provider's token: the same signed form as session tokens, signed with the
// provider's Ed25519 key, with "iss", "aud", "exp", "sub" and optionally "email",
// "email_verified" and "name".
class ProviderTokenVerifier {
public:
    ProviderTokenVerifier(const Ed25519PublicKey& key, std::string issuer, std::string audience)
        : key(key), issuer(std::move(issuer)), audience(std::move(audience)) {}

    struct Identity {
        std::string subject;  // "issuer|sub"
        std::string email;    // lower case, only when the provider vouches for it
        std::string name;
    };
    std::optional<Identity> Verify(std::string_view token,
                                   std::chrono::system_clock::time_point now) const;

private:
    Ed25519PublicKey key;
    std::string issuer;
    std::string audience;
};

}  // namespace backend
