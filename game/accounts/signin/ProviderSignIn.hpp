#pragma once

#include <functional>
#include <memory>

#include "game/accounts/signin/ProviderSignInConfiguration.hpp"
#include "game/accounts/signin/ProviderSignInResult.hpp"

namespace engine {
class World;
}

namespace game {

// The identity provider's own sign-in component, as the game sees it. One per world, installed
// by the program; none means provider sign-in fails at once.
class ProviderSignIn {
public:
    using Finished = std::function<void(const ProviderSignInResult&)>;

    virtual ~ProviderSignIn() = default;
    virtual void SetConfiguration(const ProviderSignInConfiguration& configuration) = 0;
    // Runs `done` once, on the main loop. A sign-in started while one runs ends the earlier one
    // as cancelled.
    virtual void SignIn(Finished done) = 0;
    virtual void SignOut() = 0;

    static void Use(engine::World& world, std::shared_ptr<ProviderSignIn> component);
    static ProviderSignIn* Of(engine::World& world);
};

}  // namespace game
