// The research table end to end on the shipped template and item table: puts of one unit or all
// scrap, takes, the research paid with both slots against the account's record, and what the
// viewers see.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/containers/LootSlot.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/ResearchTableScript.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "tests/stations/StationCluster.hpp"

namespace game::test {

namespace {

const engine::Vec3 TableAt{0, 0, 2};

void Send(StationCluster& s, const char* call, const engine::NetWriter& arguments,
          std::size_t client = 0) {
    s.c.nodes.SendRaw<MainOpener>(client, call, arguments);
    s.Advance(0.2);
}

}  // namespace

TEST(ResearchTableTest, PutsTakeOneUnitOrAllTheScrap) {
    StationCluster s(1);
    const std::uint32_t id = s.PlaceTable(TableAt);
    ResearchTableScript& table = s.Table(id);
    s.c.ResetInventory(0);
    s.c.Fill(0, 6, "Code Lock", 5);
    s.c.Inventory(0).SlotAt(7)->Fill(s.c.Item("Revolver"), 1, 300, "RevolverSkin", 8);
    s.c.Fill(0, 8, "Scrap", 1000);
    s.c.Fill(0, 9, "Scrap", 500);
    s.c.Fill(0, 10, "Wood", 100);
    Send(s, "CmdCallPutItemInRT", Args(6));
    EXPECT_EQ(table.inputItemSlot.itemId, -1) << "not open";

    Send(s, "CmdCallOpenRTMenu", Args(id));
    for (int position : {6, 7, 10, 8, 9, -1, 1000}) Send(s, "CmdCallPutItemInRT", Args(position));
    EXPECT_EQ(table.inputItemSlot.itemId, s.c.Id("Code Lock"));
    EXPECT_EQ(table.inputItemSlot.amount, 1);
    EXPECT_EQ(s.c.Units(0, "Code Lock"), 4);
    EXPECT_EQ(s.c.Units(0, "Revolver"), 1) << "a second item is refused";
    EXPECT_EQ(s.c.Units(0, "Wood"), 100) << "not researchable";
    EXPECT_EQ(table.inputScrapSlot.amount, 1500);
    EXPECT_EQ(s.Phone(0).researchCostText->text, "x75");
    EXPECT_TRUE(s.Phone(0).beginResearchBtn->ActiveSelf());

    // The scrap comes back spread as the inventory takes it; a slot index other than 0 and 1
    // takes nothing.
    for (std::int32_t index : {2, -1, 1, 0}) Send(s, "CmdRequestToTakeLootFromRT", Args(index));
    EXPECT_EQ(s.c.Units(0, "Scrap"), 1500);
    EXPECT_EQ(s.c.Units(0, "Code Lock"), 5);
    EXPECT_EQ(s.Phone(0).researchCostText->text, "N/A");
    EXPECT_FALSE(s.Phone(0).beginResearchBtn->ActiveSelf());

    // A skinned item comes back with its durability and ammunition but the default look.
    Send(s, "CmdCallPutItemInRT", Args(7));
    EXPECT_EQ(table.inputItemSlot.itemId, s.c.Id("Revolver"));
    Send(s, "CmdRequestToTakeLootFromRT", Args(0));
    const InventorySlot* back = nullptr;
    for (const auto& slot : s.c.Inventory(0).slots)
        if (slot->Item() == s.c.Item("Revolver")) back = slot.Get();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->durability, 300);
    EXPECT_EQ(back->ammo, 8);
    EXPECT_EQ(back->activeSkinName, "");
}

TEST(ResearchTableTest, AResearchPaysWithTheItemAndTheScrapOnce) {
    struct Case {
        const char* what;
        int scrap;
        bool learned;
        int scrapLeft;  // -1: the scrap slot emptied
    };
    const Case cases[] = {
        {"scrap exactly the cost empties the scrap slot", 75, true, -1},
        {"scrap above the cost keeps the rest", 100, true, 25},
        {"scrap below the cost changes nothing", 74, false, 74},
    };
    for (const Case& row : cases) {
        StationCluster s(2);
        const std::uint32_t id = s.PlaceTable(TableAt);
        ResearchTableScript& table = s.Table(id);
        Send(s, "CmdCallOpenRTMenu", Args(id));
        Send(s, "CmdCallOpenRTMenu", Args(id), 1);
        table.inputItemSlot = Entry(0, s.c.Id("Code Lock"), 1);
        table.inputScrapSlot = Entry(1, s.c.Id("Scrap"), row.scrap);
        Send(s, "CmdBeginResearchItem", engine::NetWriter());
        const int recipe = s.c.Item("Code Lock")->craft->id;
        CraftManager& crafts = *s.c.nodes.ServerBody(0)->GetComponent<CraftManager>();
        EXPECT_EQ(crafts.HasID(recipe), row.learned) << row.what;
        EXPECT_EQ(table.inputItemSlot.itemId == -1, row.learned) << row.what;
        EXPECT_EQ(table.inputScrapSlot.itemId == -1 ? -1 : table.inputScrapSlot.amount,
                  row.scrapLeft)
            << row.what;
        if (!row.learned) continue;
        // Every viewer sees the item slot empty, no cost and no button.
        for (std::size_t viewer : {0u, 1u}) {
            EXPECT_FALSE(s.Phone(viewer).inputItem->item) << row.what;
            EXPECT_EQ(s.Phone(viewer).researchCostText->text, "N/A") << row.what;
            EXPECT_FALSE(s.Phone(viewer).beginResearchBtn->ActiveSelf()) << row.what;
        }
        // A new character of the same account (its list starts empty) pays nothing again.
        crafts.idList.clear();
        table.inputItemSlot = Entry(0, s.c.Id("Code Lock"), 1);
        table.inputScrapSlot = Entry(1, s.c.Id("Scrap"), 500);
        Send(s, "CmdBeginResearchItem", engine::NetWriter());
        EXPECT_EQ(table.inputItemSlot.itemId, s.c.Id("Code Lock")) << row.what;
        EXPECT_EQ(table.inputScrapSlot.amount, 500) << row.what;
    }
}

}  // namespace game::test
