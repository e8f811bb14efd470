#include "game/accounts/signin/SignInComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"

namespace game {

void RegisterSignInComponents(engine::ComponentTypes& types) {
    types.Register<AuthManager>("AuthManager");
    types.Register<UserProfileManager>("UserProfileManager");
}

}  // namespace game
