// Deployable requests judged by the server: the hot-bar item it takes only once the deployable
// stands, the supports it accepts (the ground under either ground id, a block, a free door
// frame), and every refusal keeping the item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/PlacementController.hpp"
#include "game/core/PlayerRecords.hpp"
#include "game/core/SleepingBagOwner.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

enum Support : int { Ground0, Ground1, TheBlock, NoSuchObject, TheCharacter };

struct DeployCase {
    std::string what;
    std::string item;     // held in hot-bar slot 0 ("" none; "backpack:" prefix: slot 10)
    std::string objName;  // the deployable asked for
    engine::Vec3 at;
    Support support;
    bool placed;
    engine::Quat turn = engine::Identity();
};

// Beside the character: a stranger's foundation far enough for the area (enemy within 26 m of
// points near it), an own door frame on an own foundation.
const std::vector<DeployCase> kCases = {
    {"a box on the ground sent as 0", "Wooden Box", "WoodenBox", {2, 0, -3}, Ground0, true},
    {"a box on the ground sent as 1", "Wooden Box", "WoodenBox", {2, 0, -3}, Ground1, true},
    {"a box in the air", "Wooden Box", "WoodenBox", {2, 3, -3}, Ground0, false},
    {"a box out of reach", "Wooden Box", "WoodenBox", {40, 0, 0}, Ground0, false},
    {"a box turned by no rotation",
     "Wooden Box",
     "WoodenBox",
     {2, 0, -3},
     Ground0,
     false,
     engine::Quat(3, 0, 0, 0)},
    {"a box the hot bar does not hold",
     "backpack:Wooden Box",
     "WoodenBox",
     {2, 0, -3},
     Ground0,
     false},
    {"another item's deployable", "Wooden Box", "Furnace", {2, 0, -3}, Ground0, false},
    {"an unknown deployable", "Wooden Box", "Castle", {2, 0, -3}, Ground0, false},
    {"a support that names nothing", "Wooden Box", "WoodenBox", {2, 0, -3}, NoSuchObject, false},
    {"a support that is no block", "Wooden Box", "WoodenBox", {2, 0, -3}, TheCharacter, false},
    {"a box on a block", "Wooden Box", "WoodenBox", {-3, 1, 0}, TheBlock, true},
    {"a box beside the block it names", "Wooden Box", "WoodenBox", {-3, 1, 4}, TheBlock, false},
    {"a ladder may not stand on the ground",
     "Wooden Ladder",
     "WoodenLadder",
     {2, 0, -3},
     Ground0,
     false},
};

class DeployablePlacementTest : public ::testing::Test {
protected:
    PlaceCluster cluster;
    engine::GameObject* block = nullptr;

    void SetUp() override { block = cluster.SpawnBlock("Block_Foundation", {-3, 0.5f, 0}); }
    std::uint32_t SupportId(Support support) {
        switch (support) {
            case Ground0:
                return 0;
            case Ground1:
                return 1;
            case TheBlock:
                return PlaceCluster::Id(*block);
            case NoSuchObject:
                return 999999;
            case TheCharacter:
                return PlaceCluster::Id(cluster.ServerBody());
        }
        return 0;
    }
    void Hold(const std::string& item) {
        std::vector<std::pair<std::string, int>> slots(11);
        if (item.rfind("backpack:", 0) == 0)
            slots[10] = {item.substr(9), 1};
        else if (!item.empty())
            slots[0] = {item, 1};
        cluster.SetSlots(slots);
    }
    void Request(const std::string& objName, const engine::Vec3& at, const engine::Quat& turn,
                 std::uint32_t support) {
        cluster.Send<PlacementController>("CmdPlacementObject", Args(objName, at, turn, support));
        cluster.Run(0.3);
    }
    int Deployables() { return static_cast<int>(cluster.Objects().size()); }
};

TEST_F(DeployablePlacementTest, TheItemGoesOnlyWhenTheDeployableStands) {
    for (const DeployCase& c : kCases) {
        SCOPED_TRACE(c.what);
        for (ObjectInfo* object : cluster.Objects())
            engine::NetworkServer::Of(cluster.Server()).Destroy(object->GetGameObject());
        cluster.Run(0.1);
        Hold(c.item);
        const std::string itemName = c.item.rfind("backpack:", 0) == 0 ? c.item.substr(9) : c.item;
        Request(c.objName, c.at, c.turn, SupportId(c.support));
        EXPECT_EQ(Deployables(), c.placed ? 1 : 0);
        EXPECT_EQ(cluster.Held(itemName), c.placed ? 0 : 1);
        if (c.placed) {
            EXPECT_EQ(cluster.Objects()[0]->ownerClientID, cluster.Account());
        }
    }
}

// A placed bag is its placer's: the record's revival points list it and the bag names the
// record, which its removal later reads.
TEST_F(DeployablePlacementTest, ASleepingBagJoinsItsOwnersRevivalPoints) {
    Hold("Sleeping Bag");
    Request("SleepingBag", {2, 0, -3}, engine::Identity(), 0);
    ASSERT_EQ(Deployables(), 1);
    engine::GameObject& bag = cluster.Objects()[0]->GetGameObject();
    const PlayerRecords* records = PlayerRecords::Of(cluster.Server());
    ASSERT_NE(records, nullptr);
    const int index = records->IndexOfAccount(cluster.Account());
    const std::shared_ptr<PlayerInfo> owner = records->ByIndex(index);
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->sleepingBagsHashList.size(), 1u);
    EXPECT_EQ(owner->sleepingBagsHashList[0].Get(), &bag);
    const SleepingBagOwner* info = bag.GetComponent<SleepingBagOwner>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->OwnerRecordIndex(), index);
}

TEST_F(DeployablePlacementTest, AreasDecideBoxesCabinetsAndLadders) {
    // A stranger's wall 10 m away: its area is an enemy's, where only a ladder stands.
    engine::GameObject* base = cluster.SpawnBlock("Block_Foundation", {0, 0.5f, 10}, 0, "stranger");
    engine::GameObject* strangerWall =
        cluster.SpawnBlock("Block_Wall", {0, 2.5f, 11.5f}, 0, "stranger");
    ASSERT_TRUE(base && strangerWall);
    Hold("Wooden Box");
    Request("WoodenBox", {2, 0, 3}, engine::Identity(), 0);
    EXPECT_EQ(Deployables(), 0);
    EXPECT_EQ(cluster.Held("Wooden Box"), 1);
    Hold("Wooden Ladder");
    Request("WoodenLadder", {0, 2, 11.3f}, engine::Identity(), PlaceCluster::Id(*strangerWall));
    EXPECT_EQ(Deployables(), 1);
    EXPECT_EQ(cluster.Held("Wooden Ladder"), 0);
}

TEST_F(DeployablePlacementTest, OneCabinetToAnAreaAndOneDoorToAFrame) {
    Hold("Cabinet");
    Request("Cabinet", {2, 0, -3}, engine::Identity(), 0);
    ASSERT_EQ(Deployables(), 1);
    auto* first = cluster.Objects()[0]->GetGameObject().GetComponent<BuildingAreaScript>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ownerAccountID, cluster.Account());
    Hold("Cabinet");
    Request("Cabinet", {2, 0, -5}, engine::Identity(), 0);
    EXPECT_EQ(Deployables(), 1);
    EXPECT_EQ(cluster.Held("Cabinet"), 1);

    // A door frame on the foundation: its door point is the frame's bottom centre.
    engine::GameObject* frame =
        cluster.SpawnBlock("Block_DoorFrame", {-3, 2.5f, 1.5f}, 0, cluster.Account());
    ASSERT_NE(frame, nullptr);
    const engine::Vec3 point{-3, 1, 1.5f};
    for (const auto& [at, placed] : std::vector<std::pair<engine::Vec3, bool>>{
             {point + engine::Vec3(1, 0, 0), false}, {point, true}, {point, false}}) {
        Hold("Wooden Door");
        Request("WoodenDoor", at, engine::Identity(), PlaceCluster::Id(*frame));
        EXPECT_EQ(cluster.Held("Wooden Door"), placed ? 0 : 1);
    }
    EXPECT_EQ(Deployables(), 2);  // the cabinet and one door
    EXPECT_NE(frame->GetComponent<BlockInfo>()->activeDoor.Get(), nullptr);
}

}  // namespace
}  // namespace game::test
