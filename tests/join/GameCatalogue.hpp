#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.hpp"

namespace game::test {

// Every component type of the engine and the game, as the programs register them.
engine::ComponentTypes GameComponentTypes();
// The authored templates and scenes under data with those types, and `moreTemplates` (a
// {"templates": [...]} document) when given.
std::shared_ptr<const engine::AssetCatalogue> GameCatalogue(
    const nlohmann::json& moreTemplates = nullptr);

}  // namespace game::test
