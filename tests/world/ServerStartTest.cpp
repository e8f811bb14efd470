// The server's start sequence: recyclers at the authored and the four fixed points, client-only
// objects removed, start objects with a random yaw; nothing of it on a client.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.hpp"
#include "game/world/ForServerOnly.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/NetworkSpawner.hpp"
#include "game/world/tables/ServerStartPlan.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game {
namespace {

// Runs the start sequence of a world with real or changed tables and looks at what it spawned and
// removed. The fixture builds the world, hands the manager its tables and a spawner that only
// records, then makes one step; the tests read the recorded orders by position, so their sequence
// is part of what is checked. The same setup with the client role shows that the whole sequence
// belongs to the server.
class RecordingSpawner : public NetworkSpawner {
public:
    // Keeps a copy of the order, so the tests can read it after the step that issued it.
    void SpawnOnNetwork(const SpawnOrder& order) override { orders.push_back(order); }
    std::vector<SpawnOrder> orders;
};

// Yaw in degrees of a rotation about the vertical axis alone, in [0, 360].
float YawOf(const engine::Quat& q) {
    // The formula below reads y and w alone, so a tilt in x or z would give a wrong yaw without
    // notice.
    EXPECT_NEAR(q.x, 0, 1e-6);
    EXPECT_NEAR(q.z, 0, 1e-6);
    // For a turn about the vertical axis y is sin(yaw / 2) and w is cos(yaw / 2). A yaw of 300
    // gives y = 0.5 and w = -0.866, atan2 returns 150 degrees, and doubling restores 300.
    return glm::degrees(2 * std::atan2(q.y, q.w));
}

// Edits the real tables as JSON and parses the result, so a changed table passes through the same
// parser as the shipped ones.
std::shared_ptr<const GameTables> TablesWith(std::function<void(test::TableJson&)> change) {
    test::TableJson json = test::TableJson::Real();
    change(json);
    return GameTables::Parse(json.Sources());
}

class ServerStart : public ::testing::Test {
protected:
    engine::World& MakeWorld(engine::World::Role role, std::shared_ptr<const GameTables> tables) {
        world = std::make_unique<engine::World>(
            role, engine::WorldOptions{.name = "test", .logEcho = false, .logCapture = true});
        // Follows the role, so the client case differs from the server case in both settings.
        world->SetServerActive(role == engine::World::Role::Server);
        // These two objects must exist before the step, since the server is expected to remove
        // them in it.
        world->CreateObject("Main Camera");
        world->CreateObject("Sky Dome");
        auto& manager = world->CreateObject("GameManager").AddComponent<GameManager>();
        manager.SetTables(tables);
        manager.SetSpawner(&spawner);
        auto& serverOnly = world->CreateObject("ForServerOnly").AddComponent<ForServerOnly>();
        serverOnly.newl = tables->forServerOnlyNewl;
        // Comes last because the start work needs the tables, the spawner and the list of names,
        // which are set after their components are added.
        world->Step(1.0 / 60);
        return *world;
    }

    // Declared before the world and so destroyed after it: the manager holds a pointer to this
    // spawner.
    RecordingSpawner spawner;
    std::unique_ptr<engine::World> world;
};

TEST_F(ServerStart, WithoutAuthoredPointsExactlyTheFourFixedRecyclersSpawn) {
    // Both lists are emptied, so the fixed points are the sole source of orders left.
    auto tables = TablesWith([](test::TableJson& t) {
        t.game["recyclerSpawnPoints"] = nlohmann::json::array();
        t.game["objectsToSpawn"] = nlohmann::json::array();
    });
    MakeWorld(engine::World::Role::Server, tables);

    struct Expected {
        float x, y, z, yaw;
    };
    const Expected fixed[] = {{4733, 59.623f, 3782.1f, 51.1f},
                              {3684.71f, 53.257f, 4263.28f, 35},
                              {2736.49f, 81.12f, 3801.85f, 21.355f},
                              {4095.3f, 79.39f, 1940.66f, 82}};
    // Stops the test on a wrong count, because the loop indexes four orders.
    ASSERT_EQ(spawner.orders.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const SpawnOrder& order = spawner.orders[i];
        EXPECT_EQ(order.templateKey, tables->recyclerTemplate);
        EXPECT_FLOAT_EQ(order.position.x, fixed[i].x);
        EXPECT_FLOAT_EQ(order.position.y, fixed[i].y);
        EXPECT_FLOAT_EQ(order.position.z, fixed[i].z);
        // The yaw has gone through a quaternion and back, so it is compared with a tolerance.
        EXPECT_NEAR(YawOf(order.rotation), fixed[i].yaw, 1e-3);
    }
}

TEST_F(ServerStart, AuthoredRecyclersComeFirstThenFixedThenStartObjects) {
    auto tables = GameTables::Parse(test::RealSources());
    // With an empty list the first loop below would check nothing and still pass.
    ASSERT_FALSE(tables->recyclerSpawnPoints.empty());
    MakeWorld(engine::World::Role::Server, tables);

    // With n authored points, orders 0 to n - 1 are authored, n to n + 3 fixed, and the start
    // objects begin at n + 4. Here just the first fixed order is compared; the test above covers
    // the four in full.
    const std::size_t authored = tables->recyclerSpawnPoints.size();
    const std::size_t recyclers = authored + 4;
    ASSERT_EQ(spawner.orders.size(), recyclers + tables->objectsToSpawn.size());
    for (std::size_t i = 0; i < authored; ++i)
        EXPECT_EQ(spawner.orders[i].position, tables->recyclerSpawnPoints[i].position);
    EXPECT_EQ(spawner.orders[authored].position,
              ServerStartPlan::FixedRecyclerPoints()[0].position);
    for (std::size_t i = 0; i < tables->objectsToSpawn.size(); ++i) {
        const SpawnOrder& order = spawner.orders[recyclers + i];
        EXPECT_EQ(order.templateKey, tables->objectsToSpawn[i].objectToSpawn);
        EXPECT_EQ(order.position, tables->objectsToSpawn[i].spawnPoint);
        // The yaw is random, so only its range can be checked. The comparison after the loop reads
        // two orders and so needs at least two start objects in the tables.
        float yaw = YawOf(order.rotation);
        EXPECT_GE(yaw, 0);
        EXPECT_LE(yaw, 360);
    }
    // The yaws are drawn, not all the same.
    EXPECT_NE(YawOf(spawner.orders[recyclers].rotation),
              YawOf(spawner.orders[recyclers + 1].rotation));

    EXPECT_TRUE(world->GetLog().Contains("SERVER GAME SCENE"));
    EXPECT_EQ(world->FindObject("Main Camera"), nullptr);  // ForDestroyOnServer
    EXPECT_EQ(world->FindObject("Sky Dome"), nullptr);     // ForServerOnly.newl
}

TEST_F(ServerStart, AClientSpawnsNothingAndKeepsItsObjects) {
    MakeWorld(engine::World::Role::Client, GameTables::Parse(test::RealSources()));
    // Two minutes cover more than the start: the server's repeated check, due every 60 s, would
    // have come round as well.
    world->Run(120);
    EXPECT_TRUE(spawner.orders.empty());
    EXPECT_NE(world->FindObject("Main Camera"), nullptr);
    EXPECT_NE(world->FindObject("Sky Dome"), nullptr);
    EXPECT_FALSE(world->GetLog().Contains("SERVER GAME SCENE"));
    EXPECT_FALSE(world->GetLog().Contains("CheckTime"));
}

}  // namespace
}  // namespace game
