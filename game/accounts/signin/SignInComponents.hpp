#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "AuthManager", "UserProfileManager".
void RegisterSignInComponents(engine::ComponentTypes& types);

}  // namespace game
