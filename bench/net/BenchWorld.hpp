#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentTypes.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetComponents.hpp"

namespace engine::bench {

// A catalogue with one template, "BenchPlayer": a network identity and the benchmark's player
// component T, registered under `typeName`.
template <class T>
std::shared_ptr<const AssetCatalogue> PlayerCatalogue(const std::string& typeName) {
    ComponentTypes types;
    RegisterNetComponents(types);
    types.Register<T>(typeName);
    auto catalogue = std::make_shared<AssetCatalogue>(std::move(types));
    catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [{"key": "BenchPlayer",
        "components": [{"type": "NetworkIdentity"}, {"type": ")" +
                                                  typeName + R"("}]}]})"),
                            "bench");
    return catalogue;
}

// A quiet world of `role` on that catalogue.
inline std::unique_ptr<World> MakeWorld(World::Role role,
                                        const std::shared_ptr<const AssetCatalogue>& catalogue) {
    WorldOptions options;
    options.logEcho = false;
    auto world = std::make_unique<World>(role, options);
    Assets::Of(*world).SetCatalogue(catalogue);
    return world;
}

}  // namespace engine::bench
