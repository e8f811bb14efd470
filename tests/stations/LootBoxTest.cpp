// Loot boxes end to end on the shipped templates and item table, on the simulated clock with
// chosen draws: the drop rolls, the move out of reach and back, hits on a broken box, and the
// broken form on the clients that stream the box.
#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/containers/AutoSetSpawnPosition.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/containers/BrokenLootBox.hpp"
#include "game/core/LootBoxHealth.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/world/GameManager.hpp"
#include "tests/stations/StationCluster.hpp"

namespace game::test {

namespace {

// The order matters: EveryBoxIsAuthoredWithItsNameAndDropsThatCanLieInTheWorld reads its list of
// display names with the same index, so a box added here needs its name at the same place there.
const char* const Boxes[] = {"LootBox_BlueOilDrum", "LootBox_YellowOilDrum", "LootBox_SupplyChest",
                             "LootBox_MilitaryCrate"};

// Returns the server's own box, not a client's copy, so a test can change its fields and hit it
// directly. The 0.2 s lets the spawn reach the clients in range before the test goes on.
BoxBreaker& SpawnBox(StationCluster& s, const char* key, const engine::Vec3& at) {
    engine::GameObject* box = engine::NetworkServer::Of(s.c.nodes.Server())
                                  .Spawn(key, at, engine::Identity(), {.hidden = true});
    s.Advance(0.2);
    return *box->GetComponent<BoxBreaker>();
}

std::uint32_t IdOf(const BoxBreaker& box) {
    return box.GetGameObject().GetComponent<engine::NetworkIdentity>()->NetId();
}

// Looks in the server's world and leaves out items already marked for destruction, which a search
// can still find until they are gone.
std::vector<Item*> Lying(StationCluster& s) {
    std::vector<Item*> items;
    for (Item* item : s.c.nodes.Server().FindObjectsOfType<Item>(true))
        if (!item->GetGameObject().IsDestroying()) items.push_back(item);
    return items;
}

// Counts in the world of that one client, so two clients can give different numbers for the same
// broken box.
std::size_t BrokenForms(StationCluster& s, std::size_t client) {
    return s.c.nodes.Client(client).FindObjectsOfType<BrokenLootBox>(true).size();
}

}  // namespace

// The rows pin the rule "draw <= chance" from both ends: a draw of 1 still drops an entry of
// chance 1, and a draw of 0 drops even an entry of chance 0.
TEST(LootBoxTest, EachEntryRollsOnItsOwnAndDropsComeWithTheirItemsState) {
    struct Case {
        const char* what;
        float draw;      // every draw
        bool byChance0;  // the first entry's chance set to 0
        int dropped;     // entries dropped
    };
    // The crate has six entries, one of them with chance 1. In the last row only the first entry,
    // set to chance 0, fails against 1e-6, which leaves 6 - 1 = 5.
    const Case cases[] = {
        {"a draw of 1 drops only the entries of chance 1", 1, false, 1},
        {"a draw of 0 drops everything", 0, false, 6},
        {"a draw of exactly 0 drops an entry of chance 0", 0, true, 6},
        {"a draw just above 0 does not", 1e-6f, true, 5},
    };
    for (const Case& row : cases) {
        // A new cluster for each row keeps the drops of the row before out of the count.
        StationCluster s(1);
        BoxBreaker& box = SpawnBox(s, "LootBox_MilitaryCrate", {0, 0, 3});
        if (row.byChance0) box.itemsToDrop[0].dropChance = 0;
        // One value is enough for every roll, because Draws repeats its last value.
        s.Draws({row.draw});
        // A hit of exactly the full health takes the box to 0, which is enough to break it.
        box.TakeHit(box.startHealth);
        s.Advance(0.1);
        const std::vector<Item*> items = Lying(s);
        EXPECT_EQ(items.size(), static_cast<std::size_t>(row.dropped)) << row.what;
        for (const Item* item : items) {
            const Inventory_Script& kind = *item->item;
            // Items with a capacity drop empty, with 0 rounds; the others carry -1, which stands
            // for no ammunition at all.
            EXPECT_EQ(item->ammo, kind.capacity > 0 ? 0 : -1) << row.what << " " << kind.itemName;
            EXPECT_EQ(item->durability, kind.startDurability) << row.what << " " << kind.itemName;
            EXPECT_NEAR(item->GetTransform().Position().z, 3, 1e-3) << row.what;
        }
    }
}

TEST(LootBoxTest, ABrokenBoxIgnoresHitsAndReturnsWholeAfterItsMinutes) {
    StationCluster s(2);
    // Client 1 stands beyond the streaming reach of the box.
    s.c.nodes.MoveBody(1, engine::Vec3(400, 0, 0));
    const engine::Vec3 at{0, 0, 3};
    BoxBreaker& box = SpawnBox(s, "LootBox_BlueOilDrum", at);
    // The 300 s waited for below are these 5 minutes, so a changed template stops the test here
    // and not at a puzzling later line.
    ASSERT_EQ(box.respawningTime, 5);
    ASSERT_TRUE(s.c.CopyOn(0, IdOf(box)));
    // With every draw at 0 each entry drops, so the number of drops can be compared with the
    // length of the list.
    s.Draws({0});
    // Leaves one point of health: a damaged box must drop nothing yet.
    box.TakeHit(box.startHealth - 1);
    EXPECT_TRUE(Lying(s).empty());
    // The target panel reads the server's health of the box it aims at.
    const auto reading = LootBoxHealth::ReadIn(s.c.nodes.Server(), box.GetGameObject());
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->name, box.name);
    EXPECT_EQ(reading->health, 1);
    EXPECT_EQ(reading->startHealth, box.startHealth);
    box.TakeHit(1);
    s.Advance(0.2);
    const std::size_t drops = Lying(s).size();
    EXPECT_EQ(drops, box.itemsToDrop.size());
    // The broken box is not destroyed but sunk by HideDepth, so the same object can come back
    // later.
    EXPECT_NEAR(box.GetTransform().Position().y, at.y - BoxBreaker::HideDepth, 1e-3);
    // The broken form shows where the box stood, only on the client that streamed it.
    EXPECT_EQ(BrokenForms(s, 0), 1u);
    EXPECT_EQ(BrokenForms(s, 1), 0u);

    // A hit that counted here would roll the drops a second time or sink the box further; both the
    // count and the depth must stay as they were.
    box.TakeHit(1000);
    s.Advance(0.2);
    EXPECT_EQ(Lying(s).size(), drops);
    EXPECT_NEAR(box.GetTransform().Position().y, at.y - BoxBreaker::HideDepth, 1e-3);

    // 0.4 s have passed since the break, in two steps of 0.2. This stops at 299.5 s, just before
    // the return, and the next second leads to 300.5 s, just after it.
    s.Advance(300 - 0.4 - 0.5);
    EXPECT_TRUE(box.Broken());
    s.Advance(1);
    EXPECT_FALSE(box.Broken());
    EXPECT_EQ(box.health, box.startHealth);
    EXPECT_NEAR(glm::distance(box.GetTransform().Position(), at), 0, 1e-3);
    // Streamed again, the box replaces its broken form.
    EXPECT_TRUE(s.c.CopyOn(0, IdOf(box)));
    // The broken form may outlast the arrival of the whole box by a moment, so it gets 1.5 s to
    // go.
    s.Advance(1.5);
    EXPECT_EQ(BrokenForms(s, 0), 0u);
}

TEST(LootBoxTest, EveryBoxIsAuthoredWithItsNameAndDropsThatCanLieInTheWorld) {
    StationCluster s(1);
    engine::World& server = s.c.nodes.Server();
    const char* names[] = {"Blue Oil Drum", "Yellow Oil Drum", "Supply Chest", "Military Crate"};
    for (std::size_t i = 0; i < std::size(Boxes); ++i) {
        // The boxes stand in a row, 4 units apart along x.
        BoxBreaker& box = SpawnBox(s, Boxes[i], {static_cast<float>(4 * i), 0, 6});
        EXPECT_EQ(box.name, names[i]);
        EXPECT_TRUE(engine::Assets::Of(server).Contains(box.assetReference)) << Boxes[i];
        EXPECT_FALSE(box.itemsToDrop.empty()) << Boxes[i];
        for (const ItemDrop& drop : box.itemsToDrop) {
            // Stops the test on an entry without an item, since the next line reads through the
            // pointer.
            ASSERT_TRUE(drop.item) << Boxes[i] << " " << drop.itemName;
            EXPECT_TRUE(engine::Assets::Of(server).Contains(drop.item->itemTemplate))
                << drop.itemName;
        }
    }
    // What a recycler can give lies in the world too, when its outputs overflow.
    for (const auto& item : GameManager::Instance(server)->Tables().allItems) {
        if (!item->recyclable) continue;
        // Gathers the recipe's ingredients and the special yields alike. An item without a recipe
        // has only the latter, and an ingredient counts here even if its amount is too small to
        // yield anything.
        std::vector<const Inventory_Script*> yields;
        if (item->craft)
            for (const CraftResource& resource : item->craft->craftResources)
                yields.push_back(resource.craftObject);
        for (const Recycling& extra : item->specialYields) yields.push_back(extra._item);
        for (const Inventory_Script* yield : yields) {
            ASSERT_TRUE(yield) << item->itemName;
            EXPECT_TRUE(engine::Assets::Of(server).Contains(yield->itemTemplate))
                << item->itemName << " yields " << yield->itemName;
        }
    }
}

TEST(LootBoxTest, TheAuthoringToolListsEveryBoxWithTheTemplateOfItsName) {
    StationCluster s(1);
    BoxBreaker& crate = SpawnBox(s, "LootBox_MilitaryCrate", {5, 0, 5});
    BoxBreaker& renamed = SpawnBox(s, "LootBox_SupplyChest", {9, 0, 5});
    // No template belongs to this name, which gives the tool a box it cannot match.
    renamed.name = "Old Barrel";
    auto& tool = s.c.nodes.Server().CreateObject("Tool").AddComponent<AutoSetSpawnPosition>();
    // Enabling is what fills the list, so the tool stays off until its templates are set. No clock
    // step is needed afterwards.
    tool.SetEnabled(false);
    tool.templates = {"T0", "T1", "T2", "T3"};
    tool.SetEnabled(true);
    // The list is compared with whatever boxes the server holds, not with a fixed two, and the
    // entries must follow the order of this search.
    const auto boxes = s.c.nodes.Server().FindObjectsOfType<BoxBreaker>(true);
    ASSERT_EQ(tool.objectsToSpawn.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ObjectsToSpawn& entry = tool.objectsToSpawn[i];
        if (boxes[i] == &crate) {
            EXPECT_EQ(entry.objectToSpawn, "T3");
            EXPECT_EQ(entry.spawnPoint, crate.GetTransform().Position());
        }
        // An unknown name still gets an entry, with an empty template, so the entries stay in step
        // with the boxes.
        if (boxes[i] == &renamed) EXPECT_EQ(entry.objectToSpawn, "");
    }
}

}  // namespace game::test
