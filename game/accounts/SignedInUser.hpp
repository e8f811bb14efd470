#pragma once

#include <string>

#include "engine/core/World.hpp"

namespace game {

// Client: the user the authentication service has signed in, one per world. Sign-in fills it;
// the player object reads the account id from it when it starts.
struct SignedInUser {
    std::string userId;

    static SignedInUser& Of(engine::World& world) { return world.Statics<SignedInUser>(); }
};

}  // namespace game
