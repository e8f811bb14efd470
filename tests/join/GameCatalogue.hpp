#pragma once

#include <memory>

#include "engine/assets/AssetCatalogue.hpp"

namespace game::testing {

// Every component type of the engine and the game, as the programs register them.
engine::ComponentTypes GameComponentTypes();
// The authored templates under data/ with those types.
std::shared_ptr<const engine::AssetCatalogue> GameCatalogue();

}  // namespace game::testing
