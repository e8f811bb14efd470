#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "backend/shared/ProviderKeySet.hpp"
#include "backend/shared/SignedToken.hpp"

namespace backend {

// Checks an identity provider's ID token: the same signed form as session tokens, signed with
// the provider key that its header's "kid" names, with "iss", "aud", "exp", "iat" (not in the
// future), "sub", the "nonce" that the phone chose for this sign-in, and optionally "email",
// "email_verified" and "name".
class ProviderTokenVerifier {
public:
    // Clock difference allowed between the provider and us.
    static constexpr std::chrono::seconds kClockSkew{60};

    ProviderTokenVerifier(ProviderKeySet keys, std::string issuer, std::string audience)
        : keys(std::move(keys)), issuer(std::move(issuer)), audience(std::move(audience)) {}

    struct Identity {
        std::string subject;  // "issuer|sub"
        std::string email;    // lower case, only when the provider vouches for it
        std::string name;
        std::int64_t expiresAt = 0;  // the token's "exp", in seconds
    };
    std::optional<Identity> Verify(std::string_view token, std::string_view nonce,
                                   std::chrono::system_clock::time_point now) const;

private:
    ProviderKeySet keys;
    std::string issuer;
    std::string audience;
};

}  // namespace backend
