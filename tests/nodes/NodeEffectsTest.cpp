/*
 * Tests what a node object does when it breaks or falls. The first tests use a lone node in a
 * client world, where a recorder keeps the played sounds and a small template stands for the
 * effect. The last one uses a NodeCluster and follows a fall from the server's tree to the
 * client's copy and back up again. It ends with a fall started on the client alone.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {

namespace {

// The upright height of the nodes. It is not zero, so a return to the old height can be told from
// a reset to the ground.
constexpr float Standing = 5;

float Height(const engine::GameObject* object) {
    return object->GetTransform().Position().y;
}

// A node object on its own in a client world with one half-second clip and one effect template.
struct NodeObjectWorld : ::testing::Test {
    // The world comes first because the node and its health component are made in it and are held
    // here as references.
    engine::World world{engine::World::Role::Client, {.logEcho = false}};
    engine::GameObject& node = world.CreateObject("Node");
    ResourceHealth& health = node.AddComponent<ResourceHealth>();

    void SetUp() override {
        auto catalogue = std::make_shared<engine::AssetCatalogue>(engine::ComponentTypes{});
        catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [{"key": "Crumble"}]})"),
                                "test");
        engine::Assets::Of(world).SetCatalogue(catalogue);
        // 11025 samples at 22050 a second make the half-second clip.
        Audio().AddClip({"Crack", 22050, std::vector<std::int16_t>(11025)});
        node.GetTransform().SetPosition({3, Standing, 4});
        // Turned a quarter so that the effect's rotation can be told from an unturned one.
        node.GetTransform().SetRotation(engine::EulerDegrees(0, 90, 0));
    }
    engine::AudioSystem& Audio() { return engine::Presentation::Of(world).GetAudio(); }
    const std::vector<engine::NullAudio::Played>& Played() {
        return Audio().Recorder()->PlayedSounds();
    }
};

}  // namespace

TEST_F(NodeObjectWorld, TheTemporaryPlayerSoundsWithin35UnitsAndGoesWithItsClip) {
    health.PlayAudioAtDistance("Crack", {10, 1, 10}, 0.5f);
    engine::GameObject* player = world.FindObject("TempAudioPlayer");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTransform().Position(), engine::Vec3(10, 1, 10));
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "Crack");
    EXPECT_EQ(Played()[0].position, engine::Vec3(10, 1, 10));
    EXPECT_FLOAT_EQ(Played()[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(Played()[0].maxDistance, 35);

    // Removed after the clip's half second, even when the node object goes first.
    world.Run(0.4);
    EXPECT_NE(world.FindObject("TempAudioPlayer"), nullptr);
    // At 0.4 seconds the clip still plays. The node goes now, and by 0.6 seconds the player must
    // have gone without its help.
    world.Destroy(&node);
    world.Run(0.2);
    EXPECT_EQ(world.FindObject("TempAudioPlayer"), nullptr);
}

TEST_F(NodeObjectWorld, CrumblingPlaysTheBreakSoundAndMakesTheEffectAboveTheNode) {
    // With neither a sound nor an effect named, crumbling does nothing and does not fail.
    health.CrumbledObj();
    EXPECT_TRUE(Played().empty()) << "nothing is set";
    EXPECT_EQ(world.FindObject("Crumble"), nullptr);

    health.FallBreakSound = "Crack";
    health.destroyFX = "Crumble";
    // Sent by name this time, so the event's way to the method is tested along with its result.
    node.SendEvent("CrumbledObj");
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].position, engine::Vec3(3, Standing, 4));
    EXPECT_FLOAT_EQ(Played()[0].volume, 2);
    engine::GameObject* effect = world.FindObject("Crumble");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->GetTransform().Position().y, Standing + 0.3f, 1e-5);
    // The dot product of two unit quaternions is 1 when they describe the same rotation, so the
    // effect is turned like the node.
    EXPECT_NEAR(glm::dot(effect->GetTransform().Rotation(), node.GetTransform().Rotation()), 1,
                1e-5);
}

TEST(NodeFallTest, AFallenTreeIsDownOnEveryCopyFor35SecondsAndReturnsAtFullHealth) {
    ResourceNodeEntry row = Node(0, 2, 0, "Node_Tree_Pine");
    row.position.y = Standing;
    NodeCluster nodes{1, {row}};
    // Puts the character near the tree, which stands at x 2, before the pass that creates the
    // client's object.
    nodes.MoveBody(0, engine::Vec3(0));
    nodes.StartPasses(0);
    engine::GameObject* clientTree = nodes.ClientNodes(0).Row(0)->object.Get();
    ASSERT_NE(clientTree, nullptr);
    // The test makes the server's tree itself, at the row's position, to have an object on which
    // the fall can start.
    engine::GameObject* serverTree =
        engine::Assets::Of(nodes.Server()).Instantiate("Node_Tree_Pine", row.position, {});
    auto* serverHealth = serverTree->GetComponent<ResourceHealth>();
    nodes.Server().GetLog().SetCapture(true);

    // The value is the row's index in the node list; it tells the clients which tree to move.
    serverTree->SendEvent("TreeFall", {.intValue = 0});
    EXPECT_FLOAT_EQ(serverHealth->health, ResourceHealth::FallenHealth);
    // Falling lowers the tree by 1000, from 5 to -995, and does not remove it.
    EXPECT_FLOAT_EQ(Height(serverTree), Standing - 1000);
    EXPECT_TRUE(nodes.Server().GetLog().Contains("down -1000"));
    nodes.Cluster().Advance(0.2);
    EXPECT_FLOAT_EQ(Height(clientTree), Standing - 1000);
    // The client's row keeps the lowered height as well as the object.
    EXPECT_FLOAT_EQ(nodes.ClientNodes(0).Row(0)->resourcePosition.y, Standing - 1000);

    // A second fall while down does not sink it further.
    nodes.Cluster().Advance(10);
    // Starts 10.2 seconds into the first fall. It must neither lower the tree again, to -1995, nor
    // start the 35 seconds anew.
    serverHealth->TreeFall(0);
    // Brings the time since the first fall to 0.2 + 10 + 24.5 = 34.7 seconds, just short of the
    // return. One more second passes it; a restarted timer would have run until 45.2.
    nodes.Cluster().Advance(ResourceHealth::FallSeconds - 10 - 0.5);
    EXPECT_FLOAT_EQ(Height(serverTree), Standing - 1000);
    EXPECT_FLOAT_EQ(Height(clientTree), Standing - 1000);
    nodes.Cluster().Advance(1);
    EXPECT_FLOAT_EQ(Height(serverTree), Standing);
    EXPECT_FLOAT_EQ(Height(clientTree), Standing);
    EXPECT_FLOAT_EQ(serverHealth->health, serverHealth->startHealth);

    // A client's own copy falls on its own and sends nothing.
    auto* clientHealth = clientTree->GetComponent<ResourceHealth>();
    nodes.Client(0).GetLog().SetCapture(true);
    // The fall itself works without a server, but the step that would tell the others is refused
    // and logged.
    clientHealth->TreeFall(0);
    EXPECT_FLOAT_EQ(clientHealth->health, ResourceHealth::FallenHealth);
    EXPECT_FLOAT_EQ(Height(clientTree), Standing - 1000);
    EXPECT_TRUE(nodes.Client(0).GetLog().Contains(
        "[Server] function 'void ResourceHealthManager::SendResourceY(int32_t targetIndex, float "
        "oY)' called when server was not active"));
    // The copy counts its own time, so it rises and regains its health with no message from the
    // server.
    nodes.Cluster().Advance(ResourceHealth::FallSeconds + 0.5);
    EXPECT_FLOAT_EQ(Height(clientTree), Standing);
    EXPECT_FLOAT_EQ(clientHealth->health, clientHealth->startHealth);
}

}  // namespace game::test
