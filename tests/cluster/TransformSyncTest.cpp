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

TEST(TransformSync, TheServerMovesItsCopyOnlyAsFarAsTheBudgetReachesAndRefusesNonFinitePoses) {
    TestCluster cluster;
    Character character = SpawnCharacter(cluster, 0);
    cluster.Advance(1);
    Transform& owned = cluster.ClientNet(0).Find(character.id)->GetTransform();
    owned.SetPosition(Vec3(500, 0, 0));  // far beyond running speed
    cluster.Step();
    cluster.Step();
    const float reached = character.server->GetTransform().Position().x;
    EXPECT_GT(reached, 3);
    EXPECT_LT(reached, 4);
    // Refilled at 6 units a second, the copy catches up with an owner that stops.
    cluster.Advance(1);
    EXPECT_GT(character.server->GetTransform().Position().x, reached + 1.5f);

    auto* sync = character.server->GetComponent<MyTransformSync>();
    const Vec3 before = character.server->GetTransform().Position();
    sync->CmdUpdatePositionRotation(Vec3(NAN, 0, 0), Identity());
    sync->CmdUpdatePositionRotation(before, Quat(INFINITY, 0, 0, 0));
    sync->CmdUpdatePositionRotation(before + Vec3(0, 0, 0.5f), Quat(0, 0, 0, 0));
    EXPECT_EQ(character.server->GetTransform().Position(), before);
}

// Client 2's character stands far away on the server (its owner's pose there is held back by
// the budget), while on its own client it stands at the walker's side: only the server's
// filter keeps the walker's poses from it.
TEST(TransformSync, AnOwnersPoseReachesOnlyConnectionsWhoseCharacterIsNear) {
    ClusterOptions options;
    options.clients = 4;
    TestCluster cluster(options);
    Character walker = SpawnCharacter(cluster, 0);
    SpawnCharacter(cluster, 1, Vec3(1100, 0, 0));
    Character far = SpawnCharacter(cluster, 2, Vec3(1300, 0, 0));
    cluster.ClientNet(2).Find(far.id)->GetTransform().SetPosition(Vec3(1, 0, 0));
    Transform& owned = cluster.ClientNet(0).Find(walker.id)->GetTransform();
    for (int frame = 1; frame <= 30; ++frame) {
        owned.SetPosition(Vec3(0, 0, frame * 0.05f));
        cluster.Step();
    }
    cluster.Advance(3);
    EXPECT_NEAR(walker.server->GetTransform().Position().z, 1.5f, 1e-4);
    EXPECT_NEAR(cluster.ClientNet(1).Find(walker.id)->GetTransform().Position().z, 1.5f, 1e-2);
    EXPECT_GT(far.server->GetTransform().Position().x, 1250);
    EXPECT_EQ(cluster.ClientNet(2).Find(walker.id)->GetTransform().Position().z, 0);
    // Client 3 has no character: nothing to measure from, nothing sent.
    EXPECT_EQ(cluster.ClientNet(3).Find(walker.id)->GetTransform().Position().z, 0);
}

// The server keeps its characters by place from frame to frame: a viewer's character that moves
// (here put straight down on the server, across cells and into negative ones) hears the
// walker's poses exactly while it is near. Client 1's own copy stays at the walker's side, so
// only the server's filter decides.
TEST(TransformSync, ARelayFollowsTheViewersCharacterAsItMoves) {
    TestCluster cluster;
    Character walker = SpawnCharacter(cluster, 0);
    Character viewer = SpawnCharacter(cluster, 1, Vec3(3000, 0, 0));
    cluster.ClientNet(1).Find(viewer.id)->GetTransform().SetPosition(Vec3(1, 0, 0));
    Transform& owned = cluster.ClientNet(0).Find(walker.id)->GetTransform();
    const Transform& seen = cluster.ClientNet(1).Find(walker.id)->GetTransform();
    struct Case {
        Vec3 viewerAt;
        bool hears;
    };
    const Case cases[] = {
        {Vec3(3000, 0, 0), false},  {Vec3(-1100, 0, 0), true},   {Vec3(-1100, 0, 2600), false},
        {Vec3(40, 0, -1150), true}, {Vec3(40, 0, -1300), false}, {Vec3(2, 0, 0), true},
    };
    float heard = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        viewer.server->GetTransform().SetPosition(cases[i].viewerAt);
        cluster.Step();
        const float z = 0.5f * static_cast<float>(i + 1);
        owned.SetPosition(Vec3(0, 0, z));
        cluster.Advance(3);
        ASSERT_NEAR(walker.server->GetTransform().Position().z, z, 1e-4);
        if (cases[i].hears) heard = z;
        EXPECT_NEAR(seen.Position().z, heard, 1e-2)
            << "viewer at " << cases[i].viewerAt.x << ", " << cases[i].viewerAt.z;
    }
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
    // Exactly 1000 units from where the crate goes.
    cluster.ServerPlayer(1)->GetTransform().SetPosition(Vec3(1002, 0, 0));
    cluster.Advance(0.1);
    crate->GetTransform().SetPosition(Vec3(2, 0, 0));
    crate->GetComponent<MyTransformSync>()->SendPositionRotation();
    cluster.Advance(3);
    EXPECT_NEAR(cluster.ClientNet(0).Find(id)->GetTransform().Position().x, 2, 1e-3);
    EXPECT_NEAR(cluster.ClientNet(1).Find(id)->GetTransform().Position().x, 0, 1e-6);
}

// Only a noticeable change is sent; the owner's own copy never takes a pose from the server.
TEST(TransformSync, TheServerRouteSendsChangesOnlyAndTheOwnerKeepsItsOwnPose) {
    TestCluster cluster;
    GameObject* crate = cluster.ServerNet().Spawn("TestCharacter", Vec3(0), Identity());
    cluster.Advance(0.1);
    NetworkIdentity* seen = cluster.ClientNet(0).Find(NetIdOf(crate));
    auto* sync = crate->GetComponent<MyTransformSync>();
    struct Step {
        float to, seen;
    };
    for (const Step step : {Step{0.005f, 0}, Step{0.5f, 0.5f}}) {
        crate->GetTransform().SetPosition(Vec3(step.to, 0, 0));
        sync->SendPositionRotation();
        cluster.Advance(2.5);
        EXPECT_NEAR(seen->GetTransform().Position().x, step.seen, 1e-4) << step.to;
        EXPECT_EQ(sync->lastPosition.x, step.seen) << step.to;
    }

    Character character = SpawnCharacter(cluster, 0);
    NetworkIdentity* owned = cluster.ClientNet(0).Find(character.id);
    owned->GetGameObject().GetComponent<MyTransformSync>()->TargetUpdatePositionRotation(
        Vec3(9, 0, 0), Identity());
    cluster.Advance(2.5);
    EXPECT_EQ(owned->GetTransform().Position(), Vec3(0));
}

}  // namespace
}  // namespace engine::test
