// Randomised shots, reloads, bow shots and drops never make or lose a round or an arrow: what the
// character carries, loaded and on the ground is the start less the shots the server accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/core/GameObject.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/player/HitMaker.hpp"
#include "tests/ranged/Gunfight.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;
using engine::Vec3;

// Rounds and arrows: carried, loaded in the revolver (slot 0) and lying on the ground.
int Total(Gunfight& fight) {
    int total = fight.Spare("Pistol Bullet") + fight.Spare("Wooden Arrow");
    for (const auto& ref : fight.ServerInventory().slots)
        if (const InventorySlot* slot = ref.Get(); slot && slot->Item() && slot->ammo > 0)
            total += slot->ammo;
    for (const Item* item : fight.Server().FindObjectsOfType<Item>()) {
        if (item->item &&
            (item->item->itemName == "Pistol Bullet" || item->item->itemName == "Wooden Arrow"))
            total += item->amount;
        total += std::max(item->ammo, 0);
    }
    return total;
}

TEST(AmmunitionConservationTest, RoundsAndArrowsAreSpentOnlyByAcceptedShots) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Gunfight fight(1, "Revolver", 16);
        auto& inventory = fight.ServerInventory();
        // The bow in hot-bar slot 2 with its arrows in slot 3.
        inventory.SlotAt(2)->Fill(fight.Item("Wooden Bow"), 1, 150, "", -1);
        inventory.SlotAt(3)->Fill(fight.Item("Wooden Arrow"), 12, -1, "", -1);
        inventory.InventoryOneUpdate();
        fight.Settle();
        engine::GameObject& maker = fight.Phone(Gunfight::Shooter).CreateObject("PathMaker");
        const std::vector<Vec3> path = maker.AddComponent<HitMaker>().CalculateArrowTrajectory(
            Vec3(0, 1.5f, 0), Vec3(50, 0, 0));
        int expected = Total(fight);
        std::mt19937 random(seed);
        for (int step = 0; step < 40; ++step) {
            const int before = Total(fight);
            switch (random() % 6) {
                case 0:
                    fight.Select(random() % 2 ? 0 : 2);
                    break;
                case 1:
                    fight.PayShot();
                    break;
                case 2:
                    fight.Send<InventoryManager>("CmdTryToReloadGun", std::int32_t{0});
                    break;
                case 3:
                    fight.Send<MCC>("CmdSpawnArrow", PointList(path));
                    break;
                case 4:
                    fight.Send<InventorySync>("CmdBowShot", std::string("Wooden Arrow"));
                    break;
                case 5:
                    fight.Send<InventorySync>("CmdDropItem",
                                              static_cast<std::int32_t>(1 + random() % 3));
                    break;
            }
            fight.Settle(0.3);
            const int after = Total(fight);
            ASSERT_LE(after, before) << seed << " step " << step;
            ASSERT_GE(after, before - 1) << seed << " step " << step;
            for (const auto& ref : inventory.slots)
                if (const InventorySlot* slot = ref.Get(); slot && slot->Item())
                    ASSERT_GE(slot->amount, 0) << seed;
            expected = after;
        }
        // Every path still open closes and charges what it owes, once.
        const int owed =
            fight.Nodes().ServerBody(0)->GetComponent<InventorySync>()->arrowPaths.Owed();
        fight.Settle(4.5);
        EXPECT_EQ(Total(fight), expected - owed) << seed;
    }
}

}  // namespace
}  // namespace game::test
