#pragma once

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.hpp"

namespace engine::test {

// Templates of the cluster tests:
//   "TestPlayer"    player object: NetworkIdentity, Probe, OtherProbe
//   "TestCharacter" NetworkIdentity, Probe, MyTransformSync
//   "TestCrate"     NetworkIdentity, Probe (spawned hidden by the tests)
// and the scene "TestScene" with one scene object (scene id 7, Probe).
// `moreTypes` and `moreTemplates` add what a test of game code needs.
std::shared_ptr<const AssetCatalogue> TestCatalogue(
    const std::function<void(ComponentTypes&)>& moreTypes = {},
    const nlohmann::json& moreTemplates = nullptr);

}  // namespace engine::test
