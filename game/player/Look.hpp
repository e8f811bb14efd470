#pragma once

#include "engine/core/Component.hpp"

namespace game {

// An empty component some developer objects carry.
class Look : public engine::Component {};

}  // namespace game
