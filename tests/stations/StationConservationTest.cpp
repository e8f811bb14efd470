// Puts, takes, closes and destroyed stations in random order never make or lose an item: per
// item, what the inventories, furnace cells, recycler and research table slots, loot bags and
// world items hold stays the same (the stations stay off, so nothing is converted).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/core/GameObject.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/RecyclerLootScript.hpp"
#include "game/containers/ResearchTableScript.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/Item.hpp"
#include "tests/stations/StationCluster.hpp"

namespace game::test {

namespace {

using Totals = std::map<int, long long>;

// Sums units per item id over all the holders the test knows. A move between two of them leaves
// the totals alone, so a new kind of holder has to be added here, or putting an item into it would
// read as a loss.
Totals Count(engine::World& server) {
    Totals totals;
    auto add = [&totals](const SlotData& slot) {
        if (slot.itemId != -1) totals[slot.itemId] += slot.amount;
    };
    // Inventory slots point to an item definition instead of storing an id, so an empty one shows
    // as a null pointer and cannot go through add, which takes -1 for empty.
    for (InventoryManager* inventory : server.FindObjectsOfType<InventoryManager>(true))
        for (const auto& slot : inventory->slots)
            if (slot->Item()) totals[slot->Item()->id] += slot->amount;
    for (GeneralLootScript* bag : server.FindObjectsOfType<GeneralLootScript>(true))
        for (const SlotData& entry : bag->loot) add(entry);
    // Cells of a furnace that is being destroyed are left out: units that have already moved to a
    // bag or the ground would otherwise count twice. The research table below gets the same check,
    // and recyclers do without because this test destroys none.
    for (InFurnaceScript* furnace : server.FindObjectsOfType<InFurnaceScript>(true))
        if (!furnace->GetGameObject().IsDestroying())
            for (const FurnaceSlotData& cell : furnace->furnaceSlotsList)
                if (!cell.IsEmpty()) totals[cell.itemId] += cell.amount;
    for (RecyclerLootScript* recycler : server.FindObjectsOfType<RecyclerLootScript>(true)) {
        for (const SlotData& slot : recycler->inputSlots) add(slot);
        for (const SlotData& slot : recycler->outputSlots) add(slot);
    }
    for (ResearchTableScript* table : server.FindObjectsOfType<ResearchTableScript>(true))
        if (!table->GetGameObject().IsDestroying()) {
            add(table->inputItemSlot);
            add(table->inputScrapSlot);
        }
    for (Item* item : server.FindObjectsOfType<Item>(true))
        if (item->item && !item->GetGameObject().IsDestroying())
            totals[item->item->id] += item->amount;
    // Map equality compares keys as well as sums, so an id left with 0 units would differ from an
    // id that is absent. Dropping zero entries makes the two equal.
    std::erase_if(totals, [](const auto& entry) { return entry.second == 0; });
    return totals;
}

}  // namespace

TEST(StationConservationTest, PutsTakesAndDestroyedStationsKeepEveryItem) {
    const char* kinds[] = {"Metal Ore", "Sulfur Ore",    "Low Grade Fuel", "Scrap", "Code Lock",
                           "Revolver",  "Stone Hatchet", "Wood",           "Gears"};
    // Each seed replays its own sequence of draws on a fresh cluster. The generator's raw numbers
    // are fixed by the standard, but the distribution's mapping is not, so a failing step may
    // differ between standard libraries.
    for (unsigned seed : {1u, 2u, 3u}) {
        constexpr std::size_t Players = 3;
        StationCluster s(Players);
        engine::World& server = s.c.nodes.Server();
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        for (std::size_t p = 0; p < Players; ++p) {
            InventoryManager& inventory = s.c.Inventory(p);
            for (const auto& slot : inventory.slots) {
                // Slots are emptied before the draw, so whatever a character starts with does not
                // mix into the random filling.
                slot->Clear();
                if (slot->IsEquipment() || pick(2) == 0) continue;
                const Inventory_Script* item = s.c.Item(kinds[pick(std::size(kinds))]);
                // The amount runs from 1 to the item's maximum: with a maximum of 1, pick(1) gives
                // 0 and the amount is 1.
                slot->Fill(item, 1 + pick(item->maximumAmount), item->startDurability, "", -1);
            }
            inventory.InventoryOneUpdate();
        }
        const std::uint32_t furnace = s.PlaceFurnace(engine::Vec3(0, 0, 2));
        const std::uint32_t table = s.PlaceTable(engine::Vec3(2, 0, 2));
        const std::uint32_t recycler = s.SpawnRecycler(engine::Vec3(-2, 0, 2));
        // The baseline is taken after the inventories are filled and the stations placed, so
        // neither shows up as a change.
        const Totals start = Count(server);
        bool furnaceGone = false, tableGone = false;

        for (int step = 0; step < 120; ++step) {
            const std::size_t p = static_cast<std::size_t>(pick(Players));
            auto send = [&](const char* call, const engine::NetWriter& arguments) {
                s.c.nodes.SendRaw<MainOpener>(p, call, arguments);
            };
            // Gives -2 to 37, so some inventory positions are negative on purpose. It is drawn on
            // each step, even for calls that do not use it.
            const std::int32_t position = pick(40) - 2;
            // Draws 0 to 11, and 11 lands in the default branch.
            switch (pick(12)) {
                case 0:
                    // Aiming needs the furnace itself, so this stops once it is gone. The table's
                    // open call below sends just an id and goes on after the table is destroyed.
                    if (!furnaceGone) s.OpenFurnace(p, furnace);
                    break;
                case 1:
                    // The cell runs from -1 to 6 while a furnace has cells 0 to 5, so both ends
                    // fall one outside.
                    send("CmdCallPutResource", Args(position, pick(8) - 1));
                    break;
                case 2:
                    send("CmdTryToTakeResource", Args(pick(8) - 1));
                    break;
                case 3:
                    send("CmdOffUsingFurnace", engine::NetWriter());
                    break;
                case 4:
                    send("CmdCallOpenRecycler", Args(recycler));
                    break;
                case 5:
                    send("CmdCallPutResourceInRecycler", Args(position));
                    break;
                case 6:
                    send("CmdRequestToTakeRecycled", Args(pick(14) - 1));
                    break;
                case 7:
                    send("CmdCallOpenRTMenu", Args(table));
                    break;
                case 8:
                    send("CmdCallPutItemInRT", Args(position));
                    break;
                case 9:
                    send("CmdRequestToTakeLootFromRT", Args(pick(4) - 1));
                    break;
                case 10:
                    // Steps 0 to 60 run with the furnace standing, so it has had time to be filled
                    // and used. The flag keeps a later draw from looking up the destroyed object.
                    if (!furnaceGone && step > 60) {
                        s.Furnace(furnace)
                            .GetGameObject()
                            .GetComponent<ObjectInfo>()
                            ->DestroyObject();
                        furnaceGone = true;
                    }
                    break;
                default:
                    if (!tableGone && step > 80) {
                        s.Table(table).GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
                        tableGone = true;
                    }
                    break;
            }
            s.Advance(0.15);
            // Checked after each step, so the first wrong total names the seed and step that
            // caused it. The assertion ends the whole test, and later seeds do not run.
            ASSERT_EQ(Count(server), start) << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace game::test
