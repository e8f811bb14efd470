// The hammer's commands judged by the server: upgrades paid from the server's inventory and
// seen by phones that stream the block later, demolition within the first 15 minutes, and
// picking deployables back up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BuildingAreaScript.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/building/UpgradeBuildingScript.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/Item.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {
namespace {

using Tools = BuildingToolsScript;

class HammerTest : public ::testing::Test {
protected:
    PlaceCluster cluster;

    // The hammer in hand, and the stones and fragments given.
    void Equip(int stones, int fragments, const std::string& model = "BuildingHammer") {
        cluster.SetSlots({{"Hammer", 1}, {"Stones", stones}, {"Metal Fragments", fragments}});
        cluster.Hold(model);
    }
    BlockInfo& Block(const std::string& owner = "") {
        const std::string account = owner == "me" ? cluster.Account() : owner;
        return *cluster.SpawnBlock("Block_Foundation", {3, 0.5f, 0}, 0, account)
                    ->GetComponent<BlockInfo>();
    }
    void Upgrade(BlockInfo& block, int level) {
        cluster.Send<Tools>("CmdUpgradeBlockToStaticLevel",
                            Args(PlaceCluster::Id(block.GetGameObject()), std::int32_t{level}));
        cluster.Run(0.2);
    }
    // The first phone's copy of the server object with that id.
    engine::GameObject* Copy(std::uint32_t id) {
        for (MyNetworkIdentity* identity :
             cluster.Phone(0).FindObjectsOfType<MyNetworkIdentity>(true))
            if (identity->netId == id) return &identity->GetGameObject();
        return nullptr;
    }
    bool Shown(const std::string& notice) {
        const auto notices = cluster.Notices();
        return std::find(notices.begin(), notices.end(), notice) != notices.end();
    }
};

TEST_F(HammerTest, UpgradesPayTheStepAndRebuildTheBlock) {
    struct UpgradeCase {
        std::string what;
        std::string owner;  // "me", "stranger", "" nobody
        std::vector<int> steps;
        int level, startHealth, stonesLeft, fragmentsLeft, upkeep;
        std::string model = "BuildingHammer";
    };
    const std::vector<UpgradeCase> cases = {
        {"wood straight to metal", "me", {3}, 3, 1000, 500, 0, 20},
        {"wood to stone", "me", {2}, 2, 500, 200, 200, 30},
        {"wood to stone to metal", "me", {2, 3}, 3, 1000, 200, 0, 20},
        {"stone to stone again", "me", {2, 2}, 2, 500, 200, 200, 30},
        {"metal stays metal", "me", {3, 2, 3}, 3, 1000, 500, 0, 20},
        {"an ownerless block", "", {2}, 2, 500, 200, 200, 30},
        {"a stranger's block", "stranger", {2}, 1, 250, 500, 200, 20},
        {"an unknown level", "me", {4}, 1, 250, 500, 200, 20},
        {"without the hammer in hand", "me", {2}, 1, 250, 500, 200, 20, "Fist"},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (BlockInfo* old : cluster.Blocks()) old->DestroyBlock();
        BlockInfo& block = Block(c.owner);
        Equip(500, 200, c.model);
        for (int level : c.steps) Upgrade(block, level);
        EXPECT_EQ(block.buildingLevel, c.level);
        EXPECT_EQ(block.startBuildingHealth, c.startHealth);
        EXPECT_EQ(block.buildingHealth, c.startHealth);
        EXPECT_EQ(block.maintenanceCost.amount, c.upkeep);
        EXPECT_EQ(cluster.Held("Stones"), c.stonesLeft);
        EXPECT_EQ(cluster.Held("Metal Fragments"), c.fragmentsLeft);
    }
}

TEST_F(HammerTest, ShortOfStonesNothingIsTaken) {
    BlockInfo& block = Block("me");
    Equip(299, 0);
    Upgrade(block, 2);
    EXPECT_EQ(block.buildingLevel, 1);
    EXPECT_EQ(cluster.Held("Stones"), 299);
    EXPECT_TRUE(Shown("Not enough resources for upgrade"));
}

TEST_F(HammerTest, ACabinetsAuthorisedAccountUpgradesAStrangersBlock) {
    BlockInfo& block = Block("stranger");
    engine::GameObject* cabinet =
        engine::NetworkServer::Of(cluster.Server())
            .Spawn("Deploy_Cabinet", {6, 0, 3}, engine::Identity(), {.hidden = true});
    auto* area = cabinet->GetComponent<BuildingAreaScript>();
    area->ownerAccountID = "stranger";
    area->additionalAuthorized.push_back(cluster.Account());
    cluster.Run(0.5);
    ASSERT_EQ(block.cabinetOwner.Get(), cabinet);
    Equip(500, 0);
    Upgrade(block, 2);
    EXPECT_EQ(block.buildingLevel, 2);
}

TEST_F(HammerTest, APhoneThatStreamsTheBlockLaterSeesItsNewLevel) {
    BlockInfo& block = Block("me");
    Equip(0, 200);
    Upgrade(block, 3);
    ASSERT_EQ(block.assetReferenceName, "Block_Foundation_Metal");
    const std::size_t late = cluster.Nodes().AddClient();
    cluster.Nodes().MoveBody(late, engine::Vec3(0));
    cluster.Run(2);
    const std::uint32_t id = PlaceCluster::Id(block.GetGameObject());
    ASSERT_TRUE(cluster.PhoneSees(id, late));
    for (BlockInfo* copy : cluster.Phone(late).FindObjectsOfType<BlockInfo>(true))
        if (const auto* identity = copy->GetGameObject().GetComponent<MyNetworkIdentity>();
            identity && identity->netId == id) {
            EXPECT_EQ(copy->buildingLevel, 3);
        }
}

TEST_F(HammerTest, DemolitionKeepsToTheFirstFifteenMinutesAndTheOwner) {
    struct DemolishCase {
        std::string what;
        std::string owner;
        float age;
        bool removed;
        std::string notice;
    };
    const std::vector<DemolishCase> cases = {
        {"own, 899 s old", "me", 899, true, ""},
        {"ownerless, 899 s old", "", 899, true, ""},
        {"own, 900 s old", "me", 900, false,
         "The construction can only be removed in the first 15 minutes after installation"},
        // Beside a stranger's block the player stands in an enemy's area: the hammer is idle.
        {"a stranger's", "stranger", 10, false, ""},
    };
    for (const DemolishCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (BlockInfo* old : cluster.Blocks()) old->DestroyBlock();
        BlockInfo& block = Block(c.owner);
        Equip(0, 0);
        const std::uint32_t id = PlaceCluster::Id(block.GetGameObject());
        block.startTime = static_cast<float>(cluster.Server().GetClock().Time()) - c.age;
        cluster.Send<Tools>("CmdTryDemolishObject", Args(id));
        cluster.Run(0.2);
        EXPECT_EQ(cluster.Blocks().empty(), c.removed);
        if (!c.notice.empty()) {
            EXPECT_TRUE(Shown(c.notice));
        }
    }
}

TEST_F(HammerTest, PickingUpGivesOneItemBackOrDropsItAtTheFeet) {
    struct PickCase {
        std::string what;
        std::string owner;
        bool full;  // every ordinary slot taken
        int boxes, worldItems;
    };
    const std::vector<PickCase> cases = {
        {"own box, twice in one frame", "me", false, 1, 0},
        {"ownerless box", "", false, 1, 0},
        {"a stranger's box", "stranger", false, 0, 0},
        {"own box, full inventory", "me", true, 0, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (Item* item : cluster.Server().FindObjectsOfType<Item>())
            engine::NetworkServer::Of(cluster.Server()).Destroy(item->GetGameObject());
        engine::GameObject* box =
            engine::NetworkServer::Of(cluster.Server())
                .Spawn("Deploy_WoodenBox", {2, 0, -3}, engine::Identity(), {.hidden = true});
        box->GetComponent<ObjectInfo>()->ownerClientID =
            c.owner == "me" ? cluster.Account() : c.owner;
        std::vector<std::pair<std::string, int>> slots{{"Hammer", 1}};
        if (c.full) slots.resize(30, {"Stones", 1000});
        cluster.SetSlots(slots);
        cluster.Hold("BuildingHammer");
        for (int twice = 0; twice < 2; ++twice)
            cluster.Send<Tools>("CmdTryPickingUpObject", Args(PlaceCluster::Id(*box)));
        cluster.Run(0.3);
        EXPECT_EQ(cluster.Held("Wooden Box"), c.boxes);
        EXPECT_EQ(static_cast<int>(cluster.Server().FindObjectsOfType<Item>().size()),
                  c.worldItems);
        const bool kept = c.owner == "stranger";
        EXPECT_EQ(cluster.Objects().size(), kept ? 1u : 0u);
        if (kept) engine::NetworkServer::Of(cluster.Server()).Destroy(*box);
        cluster.Run(0.1);
    }
}

// The phone names what it aims at by the id of its streamed copy; the template's own networking
// identity on that copy was never spawned and carries no id.
TEST_F(HammerTest, ThePhonesToolsNameTheStreamedCopy) {
    enum class Tool { Demolish, UpgradeToMetal, PickUp };
    const std::vector<std::pair<std::string, Tool>> cases = {
        {"demolish", Tool::Demolish},
        {"upgrade to metal", Tool::UpgradeToMetal},
        {"pick up a box", Tool::PickUp},
    };
    for (const auto& [what, tool] : cases) {
        SCOPED_TRACE(what);
        for (BlockInfo* old : cluster.Blocks()) old->DestroyBlock();
        for (ObjectInfo* old : cluster.Objects()) old->DestroyObject();
        const engine::Ref<BlockInfo> block(&Block("me"));
        engine::GameObject* box =
            engine::NetworkServer::Of(cluster.Server())
                .Spawn("Deploy_WoodenBox", {2, 0, -3}, engine::Identity(), {.hidden = true});
        box->GetComponent<ObjectInfo>()->ownerClientID = cluster.Account();
        Equip(0, 200);
        cluster.Run(1);
        engine::GameObject* blockCopy = Copy(PlaceCluster::Id(block->GetGameObject()));
        engine::GameObject* boxCopy = Copy(PlaceCluster::Id(*box));
        ASSERT_TRUE(blockCopy && boxCopy);

        auto* tools = cluster.Nodes().Body(0)->GetComponent<Tools>();
        ASSERT_TRUE(tools && tools->showTargetHealth);
        if (tool == Tool::Demolish) {
            tools->showTargetHealth->currentTargetObject = blockCopy;
            tools->showTargetHealth->targetName = block->Definition().buildingName;
            tools->DemolishObject();
        } else if (tool == Tool::UpgradeToMetal) {
            auto& panel =
                cluster.Phone(0).CreateObject("UpgradePanel").AddComponent<UpgradeBuildingScript>();
            panel.buildingToolsScript = tools;
            panel.OpenUpgradeBuildingPanel(*blockCopy->GetComponent<BlockInfo>());
            panel.CallUpgrade3();
        } else {
            tools->targetObjectForPickingUp = boxCopy;
            tools->PickingUpObject();
        }
        cluster.Run(0.3);
        EXPECT_EQ(!block, tool == Tool::Demolish);
        if (block) {
            EXPECT_EQ(block->buildingLevel, tool == Tool::UpgradeToMetal ? 3 : 1);
        }
        EXPECT_EQ(cluster.Held("Wooden Box"), tool == Tool::PickUp ? 1 : 0);
    }
}

}  // namespace
}  // namespace game::test
