#pragma once

#include "engine/core/Component.hpp"

namespace game {

// Marks a scene that offers provider sign-in; it does nothing by itself.
class ProviderSignInManager : public engine::Component {};

}  // namespace game
