/*
 * Follows building blocks from the server to one client's world. The first test destroys a
 * streamed block and watches the client's copy, then the particle effect, then nothing. The second
 * hands a house the network id of an object and checks that the object is moved under the house
 * and its block registered, while the same call on the server is refused.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/render/ParticleSystem.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/HouseManager.hpp"
#include "game/building/HousesSync.hpp"
#include "tests/streaming/StreamingWorld.hpp"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// A removed block's copy gives way to its level's destruction effect where it stood, and the
// effect goes once it has played.
TEST(BlockEffectTest, AClientSeesTheBlockItsEffectThenNothing) {
    JoinCluster join(1, StreamingCatalogue(ComponentSet::Client));
    const Vec3 here = CharacterPosition(join, 0);
    GameObject* block = SpawnWorldObject(join, "Block_Foundation_Stone", here + Vec3(6, 0, 0));
    // The id is read while the block still exists, since the lookups after its destruction need
    // it.
    const std::uint32_t id = NetIdOf(*block);
    join.Cluster().Advance(0.5);
    GameObject* copy = Copy(join, 0, id);
    ASSERT_NE(copy, nullptr);
    // The position is kept now because the copy is gone by the time the effect is compared with
    // it.
    const Vec3 at = copy->GetTransform().Position();

    block->GetComponent<BlockInfo>()->DestroyBlock();
    // Long enough for the copy to be replaced, and short enough that the effect is still playing.
    join.Cluster().Advance(0.3);
    EXPECT_EQ(Copy(join, 0, id), nullptr);
    engine::World& client = join.Client(0);
    GameObject* effect = client.FindObject("FX_StoneDestroy");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform().Position(), at);
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsAlive());

    join.Cluster().Advance(2.5);
    EXPECT_EQ(client.FindObject("FX_StoneDestroy"), nullptr);
    EXPECT_TRUE(client.FindObjectsOfType<BlockInfo>().empty());
}

TEST(BlockEffectTest, AHouseTakesTheNetworkedObjectItIsSent) {
    JoinCluster join(1, StreamingCatalogue(ComponentSet::Client));
    GameObject* shown = engine::NetworkServer::Of(join.Server())
                            .Spawn("Test_Recycler", CharacterPosition(join, 0), engine::Identity());
    const std::uint32_t id = NetIdOf(*shown);
    join.Cluster().Advance(0.3);
    engine::World& client = join.Client(0);
    GameObject* target = nullptr;
    // The client's object is a different instance from the server's, so it is matched by network
    // id.
    for (auto* identity : client.FindObjectsOfType<engine::NetworkIdentity>(true))
        if (identity->NetId() == id) target = &identity->GetGameObject();
    ASSERT_NE(target, nullptr);
    // The block sits on a child of the networked object, so the house has to look below the object
    // it is sent to find it.
    GameObject& block = client.CreateObject("Block", target);
    block.AddComponent<BlockInfo>();

    GameObject& houseObject = client.CreateObject("House");
    auto& house = houseObject.AddComponent<HouseManager>();
    houseObject.AddComponent<HousesSync>().RpcSyncHouse(id);
    EXPECT_EQ(target->Parent(), &houseObject);
    ASSERT_EQ(house.buildingBlocks.size(), 1u);
    EXPECT_EQ(house.buildingBlocks[0].Get(), block.GetComponent<BlockInfo>());

    // The server-side call must log the refusal and leave the object without a parent.
    GameObject& serverHouse = join.Server().CreateObject("House");
    serverHouse.AddComponent<HousesSync>().RpcSyncHouse(id);
    EXPECT_EQ(join.Server().GetLog().Count("RPC RpcSyncHouse called on server."), 1u);
    EXPECT_EQ(shown->Parent(), nullptr);
}

}  // namespace
}  // namespace game::test
