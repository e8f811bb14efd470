#include <gtest/gtest.h>

#include "engine/net/MyTransformSync.hpp"
#include "tests/cluster/Probe.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

TEST(TransformSync, PoseChangeThresholds) {
    struct Case {
        Vec3 move;
        float turnDegrees;
        bool changed;
    };
    const Case cases[] = {
        {Vec3(0), 0.05f, false},        {Vec3(0), 0.2f, true},
        {Vec3(0.005f, 0, 0), 0, false}, {Vec3(0.005f, 0, 0), 0.2f, true},
        {Vec3(0, 0.02f, 0), 0, true},   {Vec3(0), 0, false},
    };
    const Quat from = EulerDegrees(0, 30, 0);
    for (const Case& c : cases) {
        const Quat to = EulerDegrees(0, 30 + c.turnDegrees, 0);
        EXPECT_EQ(MyTransformSync::PoseChanged(Vec3(1), from, Vec3(1) + c.move, to), c.changed)
            << c.turnDegrees << " degrees, " << c.move.x + c.move.y;
    }
}

struct Character {
    GameObject* server;
    std::uint32_t id;
};

Character SpawnCharacter(TestCluster& cluster, std::size_t owner, Vec3 at = Vec3(0)) {
    GameObject* body = cluster.ServerNet().Spawn("TestCharacter", at, Identity(),
                                                 {.owner = cluster.ConnectionOf(owner)});
    cluster.Advance(0.1);
    return {body, NetIdOf(body)};
}

TEST(TransformSync, TheOwnersPoseReachesTheServerAndOtherClientsSmoothly) {
    TestCluster cluster;
    Character character = SpawnCharacter(cluster, 0);
    SpawnCharacter(cluster, 1, Vec3(3, 0, 0));  // client 1's own character, to measure from
    Transform& owned = cluster.ClientNet(0).Find(character.id)->GetTransform();
    Transform& seen = cluster.ClientNet(1).Find(character.id)->GetTransform();

    // Walk 5 units at 5 units per second.
    for (int frame = 1; frame <= 60; ++frame) {
        owned.SetPositionAndRotation(Vec3(frame * 5.0f / 60, 0, 0), EulerDegrees(0, frame, 0));
        cluster.Step();
    }
    cluster.Advance(0.2);
    EXPECT_NEAR(character.server->GetTransform().Position().x, 5, 1e-4);
    // On its way, smoothed.
    EXPECT_GT(seen.Position().x, 0.1f);
    EXPECT_LT(seen.Position().x, 4.9f);
    cluster.Advance(2.5);
    EXPECT_NEAR(seen.Position().x, 5, 1e-3);
    EXPECT_LT(glm::length(seen.Rotation() - EulerDegrees(0, 60, 0)), 1e-3);
    // The owner's copy is never pulled back by relayed poses.
    EXPECT_NEAR(owned.Position().x, 5, 1e-6);
}

TEST(TransformSync, ClientsDropRelayedPosesFarFromTheirOwnCharacter) {
    TestCluster cluster;
    Character character = SpawnCharacter(cluster, 0);
    Character far = SpawnCharacter(cluster, 1, Vec3(1300, 0, 0));
    Transform& owned = cluster.ClientNet(0).Find(character.id)->GetTransform();
    for (int frame = 1; frame <= 30; ++frame) {
        owned.SetPosition(Vec3(frame * 0.1f, 0, 0));
        cluster.Step();
    }
    cluster.Advance(2);
    EXPECT_NEAR(character.server->GetTransform().Position().x, 3, 1e-4);
    EXPECT_NEAR(cluster.ClientNet(1).Find(character.id)->GetTransform().Position().x, 0, 1e-6);
    // Once client 1's character is gone it has nothing to measure from and drops them all.
    cluster.ServerNet().Destroy(*far.server);
    cluster.Advance(0.1);
    owned.SetPosition(Vec3(3.5f, 0, 0));
    cluster.Advance(2);
    EXPECT_NEAR(character.server->GetTransform().Position().x, 3.5f, 1e-4);
    EXPECT_NEAR(cluster.ClientNet(1).Find(character.id)->GetTransform().Position().x, 0, 1e-6);
}

TEST(TransformSync, TheServerRefusesImpossibleOrNonFinitePoses) {
    TestCluster cluster;
    Character character = SpawnCharacter(cluster, 0);
    Transform& owned = cluster.ClientNet(0).Find(character.id)->GetTransform();
    owned.SetPosition(Vec3(500, 0, 0));  // far beyond 20 units per second
    cluster.Advance(0.2);
    EXPECT_NEAR(character.server->GetTransform().Position().x, 0, 1e-6);

    auto* sync = character.server->GetComponent<MyTransformSync>();
    sync->CmdUpdatePositionRotation(Vec3(NAN, 0, 0), Identity());
    sync->CmdUpdatePositionRotation(Vec3(0.5f, 0, 0), Quat(INFINITY, 0, 0, 0));
    sync->CmdUpdatePositionRotation(Vec3(0.5f, 0, 0), Quat(0, 0, 0, 0));
    EXPECT_NEAR(character.server->GetTransform().Position().x, 0, 1e-6);
    sync->CmdUpdatePositionRotation(Vec3(0.5f, 0, 0), Identity());
    EXPECT_NEAR(character.server->GetTransform().Position().x, 0.5f, 1e-6);
}

TEST(TransformSync, PosesHealAfterLossOnTheUnreliableChannel) {
    ClusterOptions options;
    options.network.unreliableLoss = 0.6;
    options.network.unreliableLatency = 0.05;
    TestCluster cluster(options);
    Character character = SpawnCharacter(cluster, 0);
    SpawnCharacter(cluster, 1, Vec3(3, 0, 0));
    Transform& owned = cluster.ClientNet(0).Find(character.id)->GetTransform();
    for (int frame = 1; frame <= 30; ++frame) {
        owned.SetPosition(Vec3(frame * 0.1f, 0, 0));
        cluster.Step();
    }
    cluster.Advance(10);
    EXPECT_NEAR(character.server->GetTransform().Position().x, 3, 1e-4);
    EXPECT_NEAR(cluster.ClientNet(1).Find(character.id)->GetTransform().Position().x, 3, 1e-2);
}

TEST(TransformSync, TheServerRouteReachesOnlyNearbyConnections) {
    TestCluster cluster;
    GameObject* crate = cluster.ServerNet().Spawn("TestCharacter", Vec3(0), Identity());
    const std::uint32_t id = NetIdOf(crate);
    cluster.ServerPlayer(1)->GetTransform().SetPosition(Vec3(1002, 0, 0));
    cluster.Advance(0.1);
    crate->GetTransform().SetPosition(Vec3(2, 0, 0));
    crate->GetComponent<MyTransformSync>()->SendPositionRotation();
    cluster.Advance(3);
    EXPECT_NEAR(cluster.ClientNet(0).Find(id)->GetTransform().Position().x, 2, 1e-3);
    EXPECT_NEAR(cluster.ClientNet(1).Find(id)->GetTransform().Position().x, 0, 1e-6);
}

}  // namespace
}  // namespace engine::test
