#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "game/app/server/NetworkServerSpawner.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/PlayerInfo.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace game::test {

// A server and client worlds over the in-memory wire with the game's authored templates: the
// hub and the resource manager in every world, a loading panel and a signed-in user in every
// client. Client i signs in as "account<i>" with the nickname "Player<i>" unless it joins as
// another account (JoinAs).
class JoinCluster {
public:
    // The server's world: the two scene managers alone, or the shipped world scene "Map1" with
    // the shipped tables, node table and bush list and the program's network spawner, as the
    // server program loads it.
    enum class ServerWorld { Managers, Shipped };

    // `adjust` may change the cluster's options before it starts; `prepare` adds to every world
    // (the server's and each client's, also those that join later) before it connects.
    explicit JoinCluster(std::size_t clients = 1,
                         std::shared_ptr<const engine::AssetCatalogue> catalogue = nullptr,
                         ServerWorld serverWorld = ServerWorld::Managers,
                         const std::function<void(engine::test::ClusterOptions&)>& adjust = {},
                         std::function<void(engine::World&)> prepare = {});

    engine::test::TestCluster& Cluster() { return *cluster; }
    engine::World& Server() { return cluster->Server(); }
    engine::World& Client(std::size_t index) { return cluster->Client(index); }
    GameMultiplayerManager& Hub();
    double Frame() const { return frame; }  // seconds per simulated frame

    // A new client world signed in as account `account`, connected; its index. `claimedUserId`
    // is the account id the client believes it has (its own by default).
    std::size_t JoinAs(int account, const std::string& claimedUserId = "");
    void Leave(std::size_t client);
    // Steps until the client has taken over a character (at most `seconds`).
    bool WaitForCharacter(std::size_t client, double seconds = 5);

    PlayerManager* ServerManager(std::size_t client);
    PlayerManager* ClientManager(std::size_t client);  // the client's own player object
    std::shared_ptr<PlayerInfo> Record(int account);
    engine::GameObject* Body(int account);
    std::uint32_t BodyId(int account);

    // What the damage code will do at a death, until it exists: the player object leaves the
    // body, the record is marked dead, a connected player gets the death panel, the body goes.
    void Kill(int account, const std::string& cause);

private:
    void PrepareClient(std::size_t index, int account, const std::string& claimedUserId = "");
    void LoadShippedServerWorld();

    std::unique_ptr<NetworkServerSpawner> spawner;  // outlives the server world
    std::unique_ptr<engine::test::TestCluster> cluster;
    std::function<void(engine::World&)> prepare;
    double frame = 1.0 / 60;
};

std::string Account(int index);

}  // namespace game::test
