// Exchanges and splits in any order never create, lose or misplace an item.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "tests/inventory/InventoryCluster.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;

// Empty stacks are skipped, so an emptied slot adds no key and two maps are equal exactly when
// every item's sum is.
std::map<std::string, int> Totals(const std::vector<Stack>& stacks) {
    std::map<std::string, int> totals;
    for (const Stack& stack : stacks)
        if (!stack.item.empty()) totals[stack.item] += stack.amount;
    return totals;
}

// Every stack within its limit, no empty slot holding units, every equipment slot holding one
// item of its own kind.
void ExpectSound(const InventoryManager& inventory) {
    for (const auto& ref : inventory.slots) {
        const InventorySlot& slot = *ref;
        if (!slot.Item()) {
            EXPECT_EQ(slot.amount, 0);
            continue;
        }
        EXPECT_GE(slot.amount, 1);
        EXPECT_LE(slot.amount, slot.Item()->maximumAmount);
        if (slot.IsEquipment()) {
            EXPECT_EQ(slot.Item()->clothType, slot.clothType) << slot.Item()->itemName;
            EXPECT_EQ(slot.amount, 1);
        }
    }
}

TEST(InventoryConservation, RandomExchangesAndSplitsKeepEveryItemsTotal) {
    InventoryCluster ic;
    std::vector<Stack> start = {{"Cloth", 300},        {"Cloth", 450},      {"Wood", 999},
                                {"Metal Facemask", 1}, {"Wooden Armor", 1}, {"Stones", 7}};
    start.resize(IC::SlotCount);
    start[IC::HeadSlot] = {"Cloth Hood", 1};
    ic.SetSlots(start);
    const auto totals = Totals(start);
    InventorySync& sync = ic.ServerSync();
    // The fixed seed lets a failing step be repeated with the same build. Another compiler may
    // draw other values, because the order of two draws in one argument list is left to it.
    std::mt19937 random(20240611);
    // Both ends are included, so -1 and SlotCount lie just outside the slots, and the amounts
    // below run from negative and zero to 600 units. Requests that must be refused are thus mixed
    // with valid ones.
    std::uniform_int_distribution<int> slot(-1, IC::SlotCount);
    std::uniform_int_distribution<int> amount(-2, 600);

    std::vector<Stack> before = start;
    int changes = 0;
    for (int step = 0; step < 3000; ++step) {
        if (random() % 2)
            sync.CmdSyncExchangeSlotData(slot(random), slot(random));
        else
            sync.CmdTryToSplitSlotItem(slot(random), amount(random));
        const std::vector<Stack> now = IC::Stacks(ic.ServerInventory());
        ASSERT_EQ(Totals(now), totals) << "after step " << step;
        ExpectSound(ic.ServerInventory());
        changes += now != before;
        before = now;
        // The phone is brought up to date only every 250 steps, so it has to follow many changes
        // at once.
        if (step % 250 == 0) ic.Settle(1.0 / 30);
    }
    EXPECT_GT(changes, 300);  // most steps are refused; enough of them are not
    ic.Settle();
    // Compared only after a last settle, since the phone lags behind the server during the loop.
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), IC::Stacks(ic.ServerInventory()));
}

}  // namespace
}  // namespace game::test
