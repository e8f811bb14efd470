#pragma once

#include "engine/assets/ComponentTypes.hpp"
#include "game/app/ComponentSet.hpp"

namespace game {

// Every component type the game's templates may name, for one role.
engine::ComponentTypes GameComponentTypes(ComponentSet set);

}  // namespace game
