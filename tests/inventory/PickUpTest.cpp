// World items: dropped on the server, streamed to the players near them, listed on the phone of
// a player who touches them and moved into the inventory by the server, as much as fits.
#include <gtest/gtest.h>

#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemButtonInfo.hpp"
#include "game/world/GameManager.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;

class PickUp : public ::testing::Test {
protected:
    // Player 0 stands at the origin, so the position of a dropped item gives its distance from
    // that player directly.
    explicit PickUp(std::size_t clients = 2, double frame = 1.0 / 60) : ic(clients, frame) {
        ic.MoveCharacter(engine::Vec3(0), 0);
    }

    // Spawns on the server and waits until the phones have reacted. The returned item is the
    // server's, and the reference is good only while the item lies in the world: once it is taken
    // whole, tests look at the list of world items instead.
    Item& Drop(const std::string& name, int amount, const engine::Vec3& at, int durability = -1,
               const std::string& skin = "", int ammo = -1) {
        engine::GameObject* dropped = ic.ServerSync().SpawnItem(
            ic.ItemNamed(name).id, amount, durability, skin, ammo, at.x, at.y, at.z);
        EXPECT_NE(dropped, nullptr);
        ic.Settle();
        return *dropped->GetComponent<Item>();
    }
    static std::uint32_t NetIdOf(const Item& item) {
        return item.GetGameObject().GetComponent<engine::NetworkIdentity>()->NetId();
    }
    // Phone i's copy of a world item, or null.
    Item* CopyOn(std::size_t i, const Item& item) {
        // The phone's copy is a different object from the server's item, so they are matched by
        // net id.
        for (auto* identity : ic.Phone(i).FindObjectsOfType<MyNetworkIdentity>())
            if (identity->netId == NetIdOf(item))
                return identity->GetGameObject().GetComponent<Item>();
        return nullptr;
    }
    ItemButtonInfo* OnlyButton() {
        auto& buttons = ic.PhonePickup().itemButtons;
        // Null for no button and for several, so a non-null result proves that exactly one is
        // listed.
        return buttons.size() == 1 ? buttons[0].Get() : nullptr;
    }
    void Tap(ItemButtonInfo& button) {
        // A press and release with no drag between them is what the button takes as a tap.
        button.OnPointerDown();
        button.OnPointerUp();
        ic.Settle();
    }
    // Sends the command directly, past the phone's own checks, so the server's rules are tested
    // alone. It does not wait, which lets a test put several requests in flight at once.
    void Ask(const Item& item, int amount, std::size_t phone = 0) {
        ic.SendRaw<ItemPickupManager>("CmdAddPickedUpItem", Args(NetIdOf(item), amount), phone);
    }
    void Fill(const std::vector<Stack>& stacks) {
        ic.SetSlots(stacks);
        ic.ServerInventory().InventoryOneUpdate();
        ic.Settle();
    }

    InventoryCluster ic;
};

// Quarter-second frames over a quarter of an hour.
class Despawn : public PickUp {
protected:
    // At four frames a second, fifteen minutes take 3600 frames instead of 54000.
    Despawn() : PickUp(1, 0.25) {}
};

TEST_F(PickUp, AnItemInReachIsListedAndTakenWholeWithOneTap) {
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    // Dropped at height 0, the item comes to lie a little above the ground.
    EXPECT_FLOAT_EQ(wood.GetTransform().Position().y, 0.1f);
    ASSERT_NE(CopyOn(0, wood), nullptr);
    EXPECT_EQ(CopyOn(1, wood), nullptr);  // player 1 is far away
    // The same button is tapped further down, after the list has been hidden and shown again, so
    // hiding must not destroy it.
    ItemButtonInfo* button = OnlyButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->nameText, "Wood");
    EXPECT_EQ(button->amountText, "50");
    EXPECT_EQ(button->iconPicture, "Icon_Wood");
    EXPECT_TRUE(ic.PhonePickup().itemPickupPanelShown);
    EXPECT_TRUE(ic.PhonePickup().mainItemPickupPanelShown);

    // The list hides while the inventory screen is open.
    ic.PhoneInventory().isOpened = true;
    ic.Settle();
    EXPECT_FALSE(ic.PhonePickup().itemPickupPanelShown);
    ic.PhoneInventory().isOpened = false;

    Tap(*button);
    EXPECT_TRUE(ic.Phone(0).GetLog().Contains("Try pick up"));
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded({{"Wood", 50}}));
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), IC::Padded({{"Wood", 50}}));
    EXPECT_EQ(InventoryCluster::Notices(ic.Phone(0)).back(), "+Wood(50)");
    // Nothing is left of the stack, so the item must vanish from the server, the phone and the
    // list, not stay with an amount of 0.
    EXPECT_TRUE(ic.ServerWorldItems().empty());
    EXPECT_TRUE(ic.Phone(0).FindObjectsOfType<Item>().empty());
    EXPECT_TRUE(ic.PhonePickup().itemButtons.empty());
    EXPECT_FALSE(ic.PhonePickup().itemPickupPanelShown);
}

TEST_F(PickUp, AnItemOutOfReachIsNotListedAndTheServerRefusesIt) {
    Item& far = Drop("Wood", 50, engine::Vec3(8, 0, 0));
    ASSERT_NE(CopyOn(0, far), nullptr);  // streamed, but not touching the pick-up volume
    EXPECT_TRUE(ic.PhonePickup().itemButtons.empty());
    // The phone lists no button for it, so only a direct request can show that the server measures
    // the distance itself.
    Ask(far, 50);
    ic.Settle();
    EXPECT_EQ(far.amount, 50);
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded({}));

    // A little beyond the volume is allowed for the owner's latency.
    Item& near = Drop("Stones", 5, engine::Vec3(3, 0, 0));
    Ask(near, 5);
    ic.Settle();
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded({{"Stones", 5}}));
}

TEST_F(PickUp, OnlyItemsThePlayerStreamsAndRealAmountsAreAccepted) {
    // Player 1 is near when the item appears and then far away, so the phone loses its copy.
    ic.MoveCharacter(engine::Vec3(1, 0, 0), 1);
    Item& wood = Drop("Wood", 50, engine::Vec3(0, 0, 0));
    ic.MoveCharacter(engine::Vec3(IC::FarApart, 0, 0), 1);
    ic.Settle();
    ASSERT_EQ(CopyOn(1, wood), nullptr);
    // Player 1 is back in reach on the server without having streamed the item again.
    ic.ServerCharacter(1).GetTransform().SetPosition(engine::Vec3(1, 0, 0));
    Ask(wood, 50, 1);
    // Zero and negative amounts are refused; taking -20 would otherwise raise the pile to 70.
    Ask(wood, 0);
    Ask(wood, -20);
    // An id that exists but belongs to a character, then one that belongs to nothing.
    ic.SendRaw<ItemPickupManager>("CmdAddPickedUpItem", Args(ic.CharacterId(1), 50));
    ic.SendRaw<ItemPickupManager>("CmdAddPickedUpItem", Args(99999u, 50));
    ic.Settle();
    EXPECT_EQ(wood.amount, 50);
    EXPECT_EQ(IC::Stacks(ic.ServerInventory(0)), IC::Padded({}));
    EXPECT_EQ(IC::Stacks(ic.ServerInventory(1)), IC::Padded({}));
}

TEST_F(PickUp, AFullInventoryShowsItsPanelForTwoSecondsAndAsksNothing) {
    Fill(IC::FullOfOthers());
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    ASSERT_NE(OnlyButton(), nullptr);
    Tap(*OnlyButton());
    EXPECT_TRUE(ic.PhonePickup().InventoryIsFullPunelShown);
    EXPECT_TRUE(ic.Phone(0).GetLog().Contains("Inventory is FULL!!!"));
    // The tap has already waited a little. Another 1.8 seconds stay within the two, and the next
    // 0.2 go past them.
    ic.Settle(1.8);
    EXPECT_TRUE(ic.PhonePickup().InventoryIsFullPunelShown);
    ic.Settle(0.2);
    EXPECT_FALSE(ic.PhonePickup().InventoryIsFullPunelShown);
    EXPECT_EQ(wood.amount, 50);
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(IC::FullOfOthers()));
}

TEST_F(PickUp, WhatDoesNotFitStaysOnTheGroundAndEveryStreamingPlayerSeesIt) {
    std::vector<Stack> almostFull = IC::FullOfOthers();
    // A stack of wood ends at 1000, so 960 leaves room for 40 of the 50 and 10 remain on the
    // ground.
    almostFull[4] = {"Wood", 960};
    Fill(almostFull);
    // Player 1 is there to show that the new amount goes to everyone who streams the item, not
    // just to the one who took from it.
    ic.MoveCharacter(engine::Vec3(5, 0, 0), 1);  // streams the item, out of its reach
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    ASSERT_NE(CopyOn(1, wood), nullptr);

    Tap(*OnlyButton());  // the phone estimates room for 40
    EXPECT_EQ(wood.amount, 10);
    EXPECT_EQ(CopyOn(0, wood)->amount, 10);
    EXPECT_EQ(CopyOn(1, wood)->amount, 10);
    almostFull[4] = {"Wood", 1000};
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(almostFull));
    EXPECT_EQ(InventoryCluster::Notices(ic.Phone(0)).back(), "+Wood(40)");

    // Asking for more than fits takes only what fits: nothing now.
    Ask(wood, 1000);
    ic.Settle();
    EXPECT_EQ(wood.amount, 10);
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(almostFull));
}

TEST_F(PickUp, AskingForMoreThanFitsLeavesTheRestOnTheGround) {
    std::vector<Stack> almostFull = IC::FullOfOthers();
    almostFull[4] = {"Wood", 990};
    Fill(almostFull);
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    // The direct request skips the phone's estimate, so the server has to limit it: 990 takes 10
    // to reach 1000, and 40 of the 50 stay.
    Ask(wood, 50);
    ic.Settle();
    EXPECT_EQ(wood.amount, 40);
    EXPECT_EQ(CopyOn(0, wood)->amount, 40);
    almostFull[4] = {"Wood", 1000};
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(almostFull));
}

TEST_F(PickUp, AToolMovesWithItsDurabilityAndSkinAndItsButtonShowsNoAmount) {
    Drop("Rock", 1, engine::Vec3(0, 0, 1), 20, "TestSkin");
    ASSERT_NE(OnlyButton(), nullptr);
    // The amount is left blank for a tool, although it is 1.
    EXPECT_EQ(OnlyButton()->amountText, "");
    Tap(*OnlyButton());
    // The inventory was empty, so the item lands in the first slot.
    const InventorySlot& slot = *ic.ServerInventory().slots[0];
    EXPECT_EQ(slot.Item(), &ic.ItemNamed("Rock"));
    EXPECT_EQ(slot.durability, 20);
    EXPECT_EQ(slot.activeSkinName, "TestSkin");
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

TEST_F(PickUp, AGunTakenWholeKeepsItsLoadedAmmunition) {
    Drop("Revolver", 1, engine::Vec3(0, 0, 1), 200, "", 5);
    ASSERT_NE(OnlyButton(), nullptr);
    Tap(*OnlyButton());
    const InventorySlot& slot = *ic.ServerInventory().slots[0];
    EXPECT_EQ(slot.Item(), &ic.ItemNamed("Revolver"));
    // The five loaded rounds stay in the gun's slot and do not become a stack of their own.
    EXPECT_EQ(slot.ammo, 5);
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

TEST_F(PickUp, ADragOverTheListPicksNothingUp) {
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    ItemButtonInfo& button = *OnlyButton();
    button.OnPointerDown();
    // The drag between press and release turns the gesture into scrolling, so the release must not
    // ask for anything.
    button.OnDrag();
    button.OnPointerUp();
    ic.Settle();
    EXPECT_EQ(wood.amount, 50);
    EXPECT_FALSE(ic.Phone(0).GetLog().Contains("Try pick up"));
}

TEST_F(PickUp, TwoPlayersAskingAtOnceShareNoUnit) {
    ic.MoveCharacter(engine::Vec3(1, 0, 0), 1);
    Item& wood = Drop("Wood", 50, engine::Vec3(0, 0, 0));
    // Both requests are sent before any waiting, so the second reaches the server while its sender
    // still sees the item. The first one served takes all 50 and the other gets nothing; which
    // player that is stays open, hence the sum and the check for a zero.
    Ask(wood, 50, 0);
    Ask(wood, 50, 1);
    ic.Settle();
    const int first = ic.ServerInventory(0).slots[0]->amount;
    const int second = ic.ServerInventory(1).slots[0]->amount;
    EXPECT_EQ(first + second, 50);
    EXPECT_TRUE(first == 0 || second == 0);
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

TEST_F(PickUp, LeavingTheVolumeTakesTheButtonAway) {
    Drop("Wood", 50, engine::Vec3(1, 0, 0));
    ASSERT_NE(OnlyButton(), nullptr);
    // The player moves and the item stays, so the button must go because contact ended, not
    // because the item did.
    ic.MoveCharacter(engine::Vec3(0, 0, 10));
    ic.Settle();
    EXPECT_TRUE(ic.PhonePickup().itemButtons.empty());
    EXPECT_FALSE(ic.PhonePickup().itemPickupPanelShown);
}

// Every shipped item has a world template; one whose key names none makes nothing.
TEST_F(PickUp, AnItemWithoutAWorldTemplateIsNotMade) {
    TableJson json = TableJson::Real();
    for (auto& item : json.items)
        if (item["itemName"] == "Foundation") item["itemTemplate"] = "Item_Nowhere";
    // Only the server's tables are replaced, as spawning is decided there.
    GameManager::Instance(ic.Server())->SetTables(GameTables::Parse(json.Sources()));
    const int foundation = ic.ItemNamed("Foundation").id;
    EXPECT_EQ(ic.ServerSync().SpawnItem(foundation, 1, -1, "", -1, 0, 0, 0), nullptr);
    // An id that is in no table gives null in the same way as a missing template.
    EXPECT_EQ(ic.ServerSync().SpawnItem(100000, 1, -1, "", -1, 0, 0, 0), nullptr);
    // The line break after the number keeps a longer id that begins with the same digits from
    // matching.
    EXPECT_TRUE(ic.Server().GetLog().Contains(
        "Ошибка! Не найден обьект для спавна. Номер обьекта при попытке - " +
        std::to_string(foundation) + "\n"));
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

TEST_F(Despawn, AWorldItemGoesFifteenMinutesAfterItAppeared) {
    Item& wood = Drop("Wood", 50, engine::Vec3(1, 0, 0));
    // Kept beforehand, because the item cannot be asked for its id once it is gone.
    const std::uint32_t id = NetIdOf(wood);
    ic.Settle(600);
    // Taken after 600 seconds: had this restarted the time, the item would last until about 1500.
    Ask(wood, 20);  // a partial pick-up does not restart the time
    // 600 and 299 make 899 seconds, just short of the 900 at which it goes; the 1.5 seconds
    // further down cross that limit.
    ic.Settle(299);
    ASSERT_NE(ic.Cluster().ServerNet().Find(id), nullptr);
    EXPECT_EQ(wood.amount, 30);
    ic.Settle(1.5);
    EXPECT_EQ(ic.Cluster().ServerNet().Find(id), nullptr);
    EXPECT_TRUE(ic.ServerWorldItems().empty());
    EXPECT_TRUE(ic.Phone(0).FindObjectsOfType<Item>().empty());
    EXPECT_TRUE(ic.PhonePickup().itemButtons.empty());
    // The phone's copy only noted that the despawn is the server's.
    EXPECT_TRUE(ic.Phone(0).GetLog().Contains(
        "[Server] function 'void AutoDespawnItem::Start()' called when server was not active"));
}

}  // namespace
}  // namespace game::test
