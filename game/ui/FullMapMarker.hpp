#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The player's marker on the minimap and the full map, in its first form: the loading sequence
// switches it on once the local character has loaded. The maps come with their own work.
class FullMapMarker : public engine::Component {};

}  // namespace game
