#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/net/MyTransformSync.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/player/PlayerComponents.hpp"
#include "tests/cluster/TestCatalogue.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/movement/CharacterFixture.hpp"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::test::TestCluster;

std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    return engine::test::TestCatalogue(RegisterPlayerComponents, nlohmann::json::parse(R"({
        "templates": [{"key": "MoveCharacter", "components": [
            {"type": "NetworkIdentity"},
            {"type": "MyTransformSync"}]}]})"));
}

// The faller's account record on the server, the only one.
struct FallerRecord : PlayerRecords {
    std::shared_ptr<PlayerInfo> record = std::make_shared<PlayerInfo>();
    std::shared_ptr<PlayerInfo> ByIndex(int index) const override {
        return index == 0 ? record : nullptr;
    }
    int IndexOfAccount(std::string_view) const override { return 0; }
};

// Two players on one server, each with a character on a flat floor in every world.
class ClusterMovementTest : public ::testing::Test {
protected:
    FallerRecord records;
    TestCluster cluster{{.catalogue = Catalogue()}};
    float rest = 0;
    std::uint32_t faller = 0, other = 0;

    void SetUp() override {
        ASSERT_TRUE(cluster.ServerNet().Active());
        MakeBox(cluster.Server(), "Floor", {0, -0.5f, 0}, {400, 1, 400});
        // The server's ground model: the floor, and the ground that arrives late beyond it.
        engine::MyTransformSync::SetGroundHeight(cluster.Server(),
                                                 [](float x, float z) -> std::optional<float> {
                                                     if (std::abs(x - 250) < 10 && std::abs(z) < 10)
                                                         return 40;
                                                     if (std::abs(x) < 200 && std::abs(z) < 200)
                                                         return 0;
                                                     return std::nullopt;
                                                 });
        for (std::size_t i = 0; i < 2; ++i) {
            engine::World& client = cluster.Client(i);
            engine::Presentation::Of(client).GetScreen().SetResolution(1000, 800, false);
            LoadCharacterAnimators(client);
            MakeBox(client, "Floor", {0, -0.5f, 0}, {400, 1, 400});
        }
        rest = RestingFeetHeight(cluster.Server());
        // Client 0's character starts 15 units up; client 1's stands beside it.
        faller = Spawn(0, FallerStart());
        other = Spawn(1, {4, rest, 0});
        engine::GameObject& body = cluster.ServerNet().Find(faller)->GetGameObject();
        records.record->health = 100;
        records.record->playerCharacterId = faller;
        records.record->playerCharacterObject = &body;
        auto& info = body.AddComponent<ClientInfo>();
        info.playerInfo = records.record;
        PlayerRecords::Install(info, records);
        cluster.Advance(0.1);
        for (std::size_t i = 0; i < 2; ++i)
            for (std::uint32_t id : {faller, other}) {
                engine::GameObject& copy = cluster.ClientNet(i).Find(id)->GetGameObject();
                CharacterRig::AddBody(copy);
                if (cluster.OnClient<engine::NetworkIdentity>(i, id)->IsOwned())
                    CharacterRig::AddOwnerControls(copy);
            }
    }

    virtual Vec3 FallerStart() const { return {0, rest + 15, 0}; }

    std::uint32_t Spawn(std::size_t owner, const Vec3& at) {
        engine::GameObject* body = cluster.ServerNet().Spawn(
            "MoveCharacter", at, engine::Identity(), {.owner = cluster.ConnectionOf(owner)});
        CharacterRig::AddBody(*body);
        return body->GetComponent<engine::NetworkIdentity>()->NetId();
    }

    engine::Transform& Copy(std::size_t client, std::uint32_t id) {
        return cluster.ClientNet(client).Find(id)->GetTransform();
    }
    engine::Transform& OnServer(std::uint32_t id) {
        return cluster.ServerNet().Find(id)->GetTransform();
    }
};

TEST_F(ClusterMovementTest, TheOwnerFallsAndWalksWhileTheServerAndTheOtherClientFollow) {
    cluster.Advance(3);
    // The fall reached the server as a damage report of the owner on itself.
    auto* mobile = cluster.OnClient<MobileCharacterController>(0, faller);
    ASSERT_TRUE(mobile->HasLocalAuthority());
    EXPECT_FALSE(cluster.OnClient<MobileCharacterController>(1, faller)->HasLocalAuthority());
    EXPECT_TRUE(mobile->Grounded);
    std::string fallLine;
    for (const auto& entry : cluster.Client(0).GetLog().Entries())
        if (entry.text.rfind("Fall height ", 0) == 0) fallLine = entry.text;
    ASSERT_NE(fallLine.find(", damage "), std::string::npos) << fallLine;
    const int reported = std::stoi(fallLine.substr(fallLine.find(", damage ") + 9));
    EXPECT_GE(reported, 45);
    EXPECT_FLOAT_EQ(records.record->health, 100.0f - static_cast<float>(reported));
    EXPECT_NEAR(OnServer(faller).Position().y, rest, 0.05f);
    EXPECT_NEAR(Copy(1, faller).Position().y, rest, 0.05f);

    // Client 0 walks forward; the server's copy and client 1's copy follow.
    StickDriver stick(engine::Presentation::Of(cluster.Client(0)).GetInput(),
                      *cluster.Client(0).FindObjectOfType<engine::Joystick>());
    stick.Set({0, 1});
    bool seenMoving = false, seenWalking = false;
    float trail = 0;  // how far client 1's copy lags behind once the run is at full speed
    for (int frame = 0; frame < 180; ++frame) {
        cluster.Step();
        const float seen = Copy(1, faller).Position().z;
        const float owned = Copy(0, faller).Position().z;
        seenMoving |= seen > 0.5f && seen < owned - 0.05f;
        if (frame >= 90) trail = std::max(trail, owned - seen);
        const auto* animator = cluster.OnClient<engine::Animator>(1, faller);
        seenWalking |= animator->IsInState("Walk") || animator->IsInState("Running");
    }
    EXPECT_NEAR(cluster.OnClient<MobileCharacterController>(0, faller)->currentSpeed, 4, 0.05f);
    stick.Set({0, 0});
    const float walked = Copy(0, faller).Position().z;
    EXPECT_GT(walked, 8);
    EXPECT_TRUE(seenMoving);   // on its way, smoothed
    EXPECT_LT(trail, 3.5f);    // each pose's smoothing closes most of the gap before the next
    EXPECT_TRUE(seenWalking);  // the other client animates the copy from its motion
    cluster.Advance(3);
    const Vec3 owned = Copy(0, faller).Position();
    // The last easing steps are below the 0.01 units a pose must move to be sent.
    EXPECT_LT(glm::length(OnServer(faller).Position() - owned), 0.02f);
    EXPECT_LT(glm::length(Copy(1, faller).Position() - owned), 0.03f);
    EXPECT_TRUE(cluster.OnClient<engine::Animator>(1, faller)->IsInState("Idle"));
    // The owner's pose is its own: the other client's character stayed where it was.
    EXPECT_NEAR(Copy(0, other).Position().x, 4, 1e-3);
    // Every pose of the fall and the run came within the server's move budget.
    EXPECT_FALSE(cluster.Server().GetLog().Contains("held back"));
}

// Client 0's character starts beyond the floor, where no ground has loaded yet.
class ClusterRescueTest : public ClusterMovementTest {
protected:
    Vec3 FallerStart() const override { return {250, rest + 15, 0}; }
};

TEST_F(ClusterRescueTest, ABodyBelowTheWorldIsPutOnTheGroundForTheServerAndTheOtherClient) {
    ASSERT_TRUE(cluster.AdvanceUntil([&] { return OnServer(faller).Position().y < -50; }));
    EXPECT_TRUE(cluster.Client(0).GetLog().Contains("tryToUp"));
    EXPECT_LT(Copy(1, faller).Position().y, -30);
    // The ground arrives below it, 40 up: the owner's next frame lifts the body 10 above it,
    // which the server's ground allows.
    MakeBox(cluster.Client(0), "LateGround", {250, 39.5f, 0}, {20, 1, 20});
    cluster.Advance(3);
    const Vec3 owned = Copy(0, faller).Position();
    EXPECT_NEAR(owned.y, 40 + rest, 0.05f);
    EXPECT_NEAR(owned.x, 250, 0.01f);
    EXPECT_LT(glm::length(OnServer(faller).Position() - owned), 0.02f);
    EXPECT_LT(glm::length(Copy(1, faller).Position() - owned), 0.03f);
    for (const auto& entry : cluster.Server().GetLog().Entries())
        EXPECT_EQ(entry.text.find("held back"), std::string::npos) << entry.text;
}

TEST_F(ClusterMovementTest, TheServerAcceptsOnlyRescuesStraightUpFromBelowTheWorldToTheGround) {
    struct Case {
        const char* name;
        Vec3 from, to;
        bool whole;  // else held back by the move budget
    };
    // The ground is at 0 over the floor and absent at x 300.
    const Case cases[] = {
        {"straight up from below", {0, -60, 0}, {0, 10, 0}, true},
        {"up with a small drift", {0, -60, 0}, {0.5f, 10, 0}, true},
        {"up from above the rescue height", {0, -45, 0}, {0, 10, 0}, false},
        {"up somewhere else", {0, -60, 0}, {3, 10, 0}, false},
        {"higher than the lift above the ground", {0, -60, 0}, {0, 12, 0}, false},
        {"up where there is no ground", {300, -60, 0}, {300, 5, 0}, false},
        {"up from the ground", {0, 0, 0}, {0, 10, 0}, false},
        {"down through the ground", {0, 0, 0}, {0, -60, 0}, false},
        {"a step", {0, 0, 0}, {1.5f, 0, 0}, true},
        {"a short fall", {0, 0, 0}, {0, -2.5f, 0}, true},
        {"a step too far", {0, 0, 0}, {7, 0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* body =
            cluster.ServerNet().Spawn("MoveCharacter", c.from, engine::Identity());
        cluster.Advance(0.1);
        body->GetComponent<engine::MyTransformSync>()->CmdUpdatePositionRotation(
            c.to, engine::Identity());
        const Vec3 now = body->GetTransform().Position();
        if (c.whole) {
            EXPECT_EQ(now, c.to);
        } else {
            EXPECT_NE(now, c.to);
            EXPECT_LE(glm::length(now - c.from), 5.5f);
        }
        cluster.ServerNet().Destroy(*body);
    }
}

}  // namespace
}  // namespace game::test
