#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "game/connection/ConnectionComponents.hpp"
#include "game/core/CoreComponents.hpp"
#include "tests/cluster/TestCatalogue.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace netmanager_test {

// A server whose connections get the game's player object, with clients that connect when a
// test says so. "GameCharacter" is a bare body a test may spawn.
inline engine::test::ClusterOptions GameClusterOptions(std::size_t clients) {
    engine::test::ClusterOptions options;
    options.clients = clients;
    options.connectClients = false;
    options.catalogue = engine::test::TestCatalogue(
        [](engine::ComponentTypes& types) {
            game::RegisterCoreComponents(types);
            game::RegisterConnectionComponents(types);
        },
        nlohmann::json::parse(R"({"templates": [
            {"key": "PlayerManager",
             "components": [{"type": "NetworkIdentity"}, {"type": "PlayerManager"}]},
            {"key": "GameCharacter",
             "components": [{"type": "NetworkIdentity"}, {"type": "ClientInfo"}]}]})"));
    options.server.playerTemplate = "PlayerManager";
    return options;
}

}  // namespace netmanager_test
