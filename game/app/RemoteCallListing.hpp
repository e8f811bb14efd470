#pragma once

#include <string>

#include "engine/assets/ComponentTypes.hpp"

namespace game {

// The protocol as text: one line per remote call of every networked component type in `types`
// ("<component>.<call> <kind> <channel> (<parameter types>)"), sorted, so that a change to the
// protocol shows as a changed line in review.
std::string RemoteCallListing(const engine::ComponentTypes& types);

}  // namespace game
