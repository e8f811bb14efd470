#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A marker the scenes place; it has no behaviour of its own.
class DeathManager : public engine::Component {};

}  // namespace game
