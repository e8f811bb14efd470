#pragma once

#include <string>

namespace game {

// What the provider's sign-in component is asked for: the web client identifier it signs in
// for, no game-service sign-in, the e-mail address and an ID token.
struct ProviderSignInConfiguration {
    std::string webClientId;
    bool useGameSignIn = false;
    bool requestEmail = true;
    bool requestIdToken = true;
};

}  // namespace game
