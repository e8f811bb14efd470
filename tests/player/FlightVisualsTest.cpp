// The hub's local visuals and chat relay on the shipped templates, on a simulated clock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/player/ChatManager.hpp"
#include "game/player/Explosion.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

// Dereferences the instance without a check, so the world passed in must already hold a manager.
GameMultiplayerManager& Hub(engine::World& world) {
    return *GameMultiplayerManager::Instance(world);
}

// Reads Client(1), so the cluster has to be built with at least two clients.
std::vector<engine::World*> Everywhere(NodeCluster& nodes) {
    return {&nodes.Server(), &nodes.Client(0), &nodes.Client(1)};
}

}  // namespace

// The path is 40 units long, which takes 0.8 s at 50 units a second. The positions are read once
// before that moment and once after it.
TEST(FlightVisualsTest, AGrenadeFlies50UnitsASecondEverywhere) {
    NodeCluster nodes{2, {}};
    std::vector<engine::Vec3> points;
    // Multiplying by 40.0f first keeps the division in floating point. The points lie about 4.44
    // apart and the last one, at i = 9, is at z = 40.
    for (int i = 0; i < 10; ++i) points.emplace_back(0, 10, 40.0f * i / 9);
    for (engine::World* world : Everywhere(nodes)) Hub(*world).SpawnGrenade(points);
    // After 0.7 s the grenade should be near z = 35, so the bound of 39.5 shows that it has not
    // arrived yet.
    nodes.Cluster().Advance(0.7);
    for (engine::World* world : Everywhere(nodes)) {
        engine::GameObject* grenade = world->FindObject("HomeMadeGrenade");
        ASSERT_TRUE(grenade);
        EXPECT_LT(grenade->GetTransform().Position().z, 39.5f);
    }
    // 0.9 s have now passed, 0.1 s more than the flight needs. The grenade must still exist and
    // rest at the end of its path, because the lookup below is dereferenced unchecked.
    nodes.Cluster().Advance(0.2);
    for (engine::World* world : Everywhere(nodes))
        EXPECT_NEAR(world->FindObject("HomeMadeGrenade")->GetTransform().Position().z, 40, 0.11f);
}

TEST(FlightVisualsTest, PathsThatCannotFlyMakeNothing) {
    NodeCluster nodes{1, {}};
    GameMultiplayerManager& hub = Hub(nodes.Server());
    // A path of 129 points, used for both the grenade and the satchel.
    const std::vector<engine::Vec3> tooLong(129, engine::Vec3(0));
    hub.SpawnGrenade(std::vector<engine::Vec3>{engine::Vec3(0)});
    hub.SpawnGrenade(tooLong);
    hub.SpawnGrenade(std::vector<engine::Vec3>{engine::Vec3(0), engine::Vec3(NAN, 0, 0)});
    hub.SpawnExplosive(tooLong, engine::Identity(), 0);
    hub.SpawnExplosive(std::vector<engine::Vec3>{engine::Vec3(INFINITY)}, engine::Identity(), 0);
    hub.SpawnArrow(std::vector<engine::Vec3>{});
    // The step comes before the lookups so that an object which only turns up on the next tick
    // would be caught too.
    nodes.Cluster().Step();
    for (const char* name : {"HomeMadeGrenade", "SatchelCharge", "Arrow"})
        EXPECT_FALSE(nodes.Server().FindObject(name)) << name;
}

TEST(FlightVisualsTest, ABulletAtItsTargetShowsTheImpactAndGoes) {
    NodeCluster nodes{1, {}};
    engine::World& phone = nodes.Client(0);
    const engine::Vec3 at(5, 2, 5);
    // Start and target are the same point, so there is no distance to fly and the impact is due at
    // once. The bullet itself outlives the first step and is gone 0.6 s later.
    Hub(phone).SpawnBullet(at, engine::Vec3(0, 0, 1), at);
    nodes.Cluster().Step();
    EXPECT_TRUE(phone.FindObject("BulletImpact"));
    EXPECT_TRUE(phone.FindObject("Bullet"));
    nodes.Cluster().Advance(0.6);
    EXPECT_FALSE(phone.FindObject("Bullet"));
}

TEST(FlightVisualsTest, ASatchelSticksOnlyToARealTarget) {
    NodeCluster nodes{1, {}};
    engine::World& server = nodes.Server();
    const std::vector<engine::Vec3> path = {engine::Vec3(0), engine::Vec3(3, 0, 0)};
    // Id 1 stands for a target that cannot be stuck to, the body id for a real one. The charge
    // ends at the last point of the path in both cases; only the attachment differs.
    for (std::uint32_t target : {1u, nodes.BodyId(0)}) {
        Hub(server).SpawnExplosive(path, engine::Identity(), target);
        engine::GameObject* charge = server.FindObject("SatchelCharge");
        ASSERT_TRUE(charge);
        EXPECT_EQ(charge->GetTransform().Position(), path.back());
        EXPECT_EQ(charge->GetComponent<Explosion>()->targetAttachedObject.Get(),
                  target == 1 ? nullptr : nodes.ServerBody(0));
        // The lookup goes by name, so the first charge has to be gone before the second round or
        // FindObject could return the old one.
        server.Destroy(charge);
        nodes.Cluster().Step();
    }
}

TEST(FlightVisualsTest, AChatLineReachesOnlyPhonesWithACharacter) {
    NodeCluster nodes{2, {}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto& chunks = nodes.Client(i).CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
        // Both phones get a chunk system and only the first one's has a character, which makes
        // that field the single difference between them.
        if (i == 0) chunks.character = nodes.Body(0);
    }
    Hub(nodes.Server()).SendMessageToClients("Player1", "hello");
    nodes.Cluster().Advance(0.2);
    const auto& shown = nodes.Body(0)->GetComponent<ChatManager>()->lines;
    ASSERT_EQ(shown.size(), 1u);
    // Only the end of the line is compared, because text may stand before the sender's name.
    EXPECT_TRUE(shown[0].ends_with("<color=yellow>Player1</color>: hello")) << shown[0];
    EXPECT_TRUE(nodes.Body(1)->GetComponent<ChatManager>()->lines.empty());
}

}  // namespace game::test
