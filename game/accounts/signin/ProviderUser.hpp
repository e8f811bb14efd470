#pragma once

#include <string>

namespace game {

// A user the provider signed in: its ID token, read from the token's claims (the backend
// verifies it; the phone only shows them), and the nonce this sign-in put into the token.
struct ProviderUser {
    std::string idToken;
    std::string nonce;
    std::string email;
    std::string displayName;
    std::string imageUrl;
};

}  // namespace game
