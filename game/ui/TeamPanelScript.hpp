#pragma once

#include "engine/core/Component.hpp"

namespace game {

// The character's panel of teams, in its first form: name tags refer to it. The protocol of
// teams and the panel come with their own work.
class TeamPanelScript : public engine::Component {};

}  // namespace game
