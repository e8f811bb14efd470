/*
 * Checks that the server's player list follows the player objects as they spawn and go. The
 * cluster runs with a small catalogue whose player template carries the game's PlayerManager, so
 * joining clients fill the list without further calls. Clients hold copies of the same objects but
 * must keep an empty list, which is why both worlds are queried.
 */
#include <gtest/gtest.h>

#include "game/connection/ConnectionComponents.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/CoreComponents.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "tests/cluster/TestCatalogue.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

ClusterOptions GameOptions(std::size_t clients) {
    ClusterOptions options;
    options.clients = clients;
    // The component types are registered by the callback, and the template refers to them by name.
    // The playerTemplate below must equal the template's key.
    options.catalogue = TestCatalogue(
        [](ComponentTypes& types) {
            game::RegisterCoreComponents(types);
            game::RegisterConnectionComponents(types);
        },
        nlohmann::json::parse(R"({"templates": [{"key": "PlayerManager",
            "components": [{"type": "NetworkIdentity"}, {"type": "PlayerManager"}]}]})"));
    options.server.playerTemplate = "PlayerManager";
    return options;
}

TEST(PlayerRegistry, ListsThePlayerObjectsOfTheServerInJoinOrder) {
    TestCluster cluster(GameOptions(3));
    // A reference to the live list, so the checks after the disconnect see the change without
    // fetching it again.
    auto& players = game::PlayerRegistry::GetPlayers(cluster.Server());
    ASSERT_EQ(players.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(players[i], cluster.ServerPlayer(i)->GetComponent<game::PlayerManager>());
    // Clients see every player object but list none.
    EXPECT_EQ(cluster.Client(0).FindObjectsOfType<game::PlayerManager>().size(), 3u);
    EXPECT_TRUE(game::PlayerRegistry::GetPlayers(cluster.Client(0)).empty());

    // Kept only to be compared by address; its object is gone by the time the count is taken.
    game::PlayerManager* second = players[1];
    cluster.ClientNet(1).Disconnect();
    cluster.Advance(0.1);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(std::count(players.begin(), players.end(), second), 0);
    EXPECT_EQ(cluster.Client(0).FindObjectsOfType<game::PlayerManager>().size(), 2u);
}

TEST(PlayerRegistry, UnregisteringAnAbsentPlayerChangesNothing) {
    TestCluster cluster(GameOptions(1));
    auto& players = game::PlayerRegistry::GetPlayers(cluster.Server());
    game::PlayerRegistry::UnregisterPlayer(cluster.Server(), nullptr);
    EXPECT_EQ(players.size(), 1u);
    // The server stopping leaves no destroyed object in the list.
    cluster.ServerNet().Stop();
    cluster.Advance(0.1);
    EXPECT_TRUE(players.empty());
}

}  // namespace
}  // namespace engine::test
