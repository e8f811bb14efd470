// The per-slot push from the server and the owner's copy it builds: every change resends every
// slot in list order, and the phone draws, dresses and re-tests the held item from it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/NetReader.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "tests/inventory/InventoryCluster.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;

// A client endpoint driven by hand, owning a character of its own: it records the slot
// positions of every TargetSendInventoryInfo that reaches it, in arrival order.
class RawOwner {
public:
    // Expects a cluster that already has one phone: the wait ends when the server lists two
    // connections, and the last one listed is taken to be this client. The character is then
    // spawned with that connection as its owner, which is what directs the slot pushes to this
    // client.
    explicit RawOwner(InventoryCluster& ic) : ic(ic), client(ic.Cluster().SharedNetwork()) {
        engine::test::TestCluster& cluster = ic.Cluster();
        client.Connect(cluster.ServerNet().Port());
        client.Send(engine::test::raw::Hello("test-build", "test-data", "dev:raw:Raw"));
        cluster.AdvanceUntil([&] { return cluster.ServerNet().Connections().size() == 2; });
        const engine::ConnectionId connection = cluster.ServerNet().Connections().back();
        character = cluster.ServerNet().Spawn("Character", engine::Vec3(0, 0, 50),
                                              engine::Identity(), {.owner = connection});
        ic.Settle();
        Positions();  // drop what arrived so far
    }

    InventoryManager& Inventory() { return *character->GetComponent<InventoryManager>(); }
    InventorySync& Sync() { return *character->GetComponent<InventorySync>(); }

    // Slot positions pushed since the last call.
    std::vector<int> Positions() {
        // A message is read in the order it was written: type byte, net id, call id, then the
        // first argument, which is the slot position. The remaining arguments are left unread
        // because the reader is dropped after each event.
        const std::uint32_t netId = character->GetComponent<engine::NetworkIdentity>()->NetId();
        const std::uint32_t push =
            engine::RemoteCallId(engine::TypeName<InventorySync>(), "TargetSendInventoryInfo");
        const auto& events = client.Poll();
        std::vector<int> positions;
        // Starting at `seen` skips what earlier calls already returned, so each result covers the
        // time since the previous call and nothing else.
        for (std::size_t e = seen; e < events.size(); ++e) {
            if (events[e].type != engine::TransportEvent::Type::Data) continue;
            engine::NetReader reader(events[e].data);
            if (reader.ReadByte() != static_cast<std::uint8_t>(engine::MessageType::ClientCall))
                continue;
            // The two reads depend on left-to-right evaluation: the net id has to be consumed
            // before the call id. The net id check keeps out calls meant for the phone's own
            // character, the call id check keeps out other calls on this one.
            if (reader.ReadUInt32() != netId || reader.ReadUInt32() != push) continue;
            positions.push_back(reader.ReadInt32());
        }
        seen = events.size();
        return positions;
    }

private:
    InventoryCluster& ic;
    engine::test::RawClient client;
    engine::GameObject* character = nullptr;
    std::size_t seen = 0;
};

// The positions expected from `count` whole pushes: Pushes(2) is 0 to SlotCount - 1, twice over.
// Comparing with it for equality catches a missing, repeated or reordered slot as well as a push
// too many.
std::vector<int> Pushes(int count) {
    std::vector<int> positions;
    for (int p = 0; p < count; ++p)
        for (int slot = 0; slot < IC::SlotCount; ++slot) positions.push_back(slot);
    return positions;
}

TEST(InventoryPush, EveryChangeResendsEverySlotInOrderEndingWithTheLastPosition) {
    InventoryCluster ic;
    RawOwner owner(ic);
    InventoryManager& inventory = owner.Inventory();
    const Inventory_Script& wood = ic.ItemNamed("Wood");

    inventory.AddItem(&wood, 30, -1, "", -1);
    ic.Settle();
    EXPECT_EQ(owner.Positions(), Pushes(1));

    // The split leaves the 30 Wood in two stacks. The deduction of 30 further down therefore
    // empties k = 2 stacks and is expected to send 2 + 1 = 3 pushes.
    owner.Sync().CmdTryToSplitSlotItem(0, 10);
    ic.Settle();
    EXPECT_EQ(owner.Positions(), Pushes(1));

    // A deduction that empties k stacks sends k + 1 pushes.
    owner.Sync().DeductionOfSlot("Wood", 30);
    ic.Settle();
    EXPECT_EQ(owner.Positions(), Pushes(3));

    // A move onto an empty slot empties the source (one push) and refreshes (another).
    inventory.AddItem(&wood, 5, -1, "", -1);
    ic.Settle();
    // Drops the push of the AddItem above, so that the next check counts the move alone. The
    // inventory was empty before that add, which puts the 5 Wood in slot 0, the source of the
    // move.
    owner.Positions();
    owner.Sync().CmdSyncExchangeSlotData(0, 4);
    ic.Settle();
    EXPECT_EQ(owner.Positions(), Pushes(2));

    // Refused requests push nothing.
    owner.Sync().CmdSyncExchangeSlotData(4, 4);
    owner.Sync().CmdTryToSplitSlotItem(4, 5);
    owner.Sync().DeductionOfSlot("Wood", 0);
    ic.Settle();
    EXPECT_TRUE(owner.Positions().empty());
}

TEST(InventoryPush, ThePhoneDrawsAmountsAmmunitionDurabilityAndSkins) {
    InventoryCluster ic;
    ic.SetSlots({{"Revolver", 1, 200}, {"Wood", 300}, {"Rock", 1, 50}, {"Wooden Arrow", 7}});
    // Ammunition and skins are written straight into the server's slots, and InventoryOneUpdate
    // afterwards sends them. The phone's checks below thus read values that can only have come
    // through the push.
    InventorySlot& revolver = *ic.ServerInventory().slots[0];
    revolver.ammo = 5;
    revolver.activeSkinName = "TestSkin";
    ic.ServerInventory().slots[3]->activeSkinName = "Missing";
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();

    const InventoryManager& phone = ic.PhoneInventory();
    // A reference into the phone's own list. It stays valid through the later pushes because they
    // update the slot object in place, so the checks after CmdNullifySlot look at the same slot.
    const InventorySlot& gun = *phone.slots[0];
    EXPECT_EQ(gun.itemAmountText, "");  // not stackable
    EXPECT_EQ(gun.itemAmmoText, "5/8");
    // The fill is durability divided by the item's full durability: 200 gives one half for the
    // Revolver, so its full value is 400, while 50 fills the Rock's bar completely. Wood has no
    // durability and draws 0.
    EXPECT_FLOAT_EQ(gun.durabilityFill, 0.5f);
    EXPECT_EQ(gun.iconPicture, "TestSkinIcon");
    EXPECT_EQ(gun.iconAlpha, 1);
    const InventorySlot& wood = *phone.slots[1];
    EXPECT_EQ(wood.itemAmountText, "300");
    EXPECT_EQ(wood.itemAmmoText, "");
    EXPECT_FLOAT_EQ(wood.durabilityFill, 0);
    EXPECT_EQ(wood.iconPicture, "Icon_Wood");
    EXPECT_FLOAT_EQ(phone.slots[2]->durabilityFill, 1);
    // The skin "Missing" has no picture, so the slot falls back to the item's own icon and the
    // failure is logged.
    EXPECT_EQ(phone.slots[3]->iconPicture, "Icon_WoodenArrow");
    EXPECT_TRUE(ic.Phone(0).GetLog().Contains("Failed to load skin image: "));
    // The count starts from OrdinarySlots, not SlotCount. Four filled slots give minus 4, and
    // clearing the Revolver's slot below brings it to minus 3.
    EXPECT_EQ(phone.emptySlots, IC::OrdinarySlots - 4);

    ic.SendRaw<InventorySync>("CmdNullifySlot", Args(0));
    ic.Settle();
    EXPECT_EQ(gun.Item(), nullptr);
    EXPECT_EQ(gun.iconAlpha, 0);
    EXPECT_EQ(gun.iconPicture, "");
    EXPECT_EQ(gun.itemAmmoText, "");
    EXPECT_EQ(phone.emptySlots, IC::OrdinarySlots - 3);
}

TEST(InventoryPush, EquipmentSlotsDressTheCharacterAndShowItsProtection) {
    InventoryCluster ic;
    ic.SetSlots({{"Cloth Hood", 1}, {"Metal Facemask", 1}});
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();
    const ClothAdder& clothes = *ic.PhoneCharacter().GetComponent<ClothAdder>();
    const InventoryManager& phone = ic.PhoneInventory();
    // Returns "none" both when the slot has no clothing entry and when the entry has no model, so
    // a check never follows a null pointer.
    auto wornModel = [&] {
        const ClothWithSlot* worn = clothes.GetClothWithSlot(IC::HeadSlot);
        return worn && worn->clothObject ? worn->clothObject->Name() : std::string("none");
    };

    ic.SendRaw<InventorySync>("CmdSyncExchangeSlotData", Args(0, IC::HeadSlot));
    ic.Settle();
    EXPECT_EQ(wornModel(), "Wear_ClothHood");
    EXPECT_EQ(phone.ProjectileTexts[InventoryManager::HeadText], "10%");

    // The head slot is already taken by the hood, so this is a true exchange. The model must be
    // replaced, not added: one entry stays in the list, and the protection goes from 10% to 40%,
    // not to the sum of 50%.
    ic.SendRaw<InventorySync>("CmdSyncExchangeSlotData", Args(1, IC::HeadSlot));
    ic.Settle();
    EXPECT_EQ(wornModel(), "Wear_MetalFacemask");
    EXPECT_EQ(clothes._equippedClothes.size(), 1u);
    EXPECT_EQ(phone.ProjectileTexts[InventoryManager::HeadText], "40%");

    // Slot 5 is empty, so the move leaves the head slot empty. The push of that empty slot has to
    // take the model off and bring the text back to 0%.
    ic.SendRaw<InventorySync>("CmdSyncExchangeSlotData", Args(IC::HeadSlot, 5));
    ic.Settle();
    EXPECT_EQ(wornModel(), "none");
    EXPECT_TRUE(clothes._equippedClothes.empty());
    EXPECT_EQ(phone.ProjectileTexts[InventoryManager::HeadText], "0%");
}

TEST(InventoryPush, TheHeldItemIsTestedAgainWhenTheLastPositionArrives) {
    InventoryCluster ic;
    QuickslotInventory& hotBar = *ic.PhoneCharacter().GetComponent<QuickslotInventory>();
    InventorySync& phoneSync = ic.PhoneSync();
    ic.Settle(1.0);  // the test the owner's start schedules
    // Slot 0 is selected before anything is in it. The Stones added next land there, because the
    // inventory is empty, and so become the item in the hand.
    hotBar.currentSlot = ic.PhoneInventory().slots[0];
    // The owner's start has already run a test, so later checks compare against this baseline
    // instead of a fixed number. One push carries SlotCount calls but may raise the count by one
    // at most.
    const int checks = hotBar.checks;

    ic.ServerInventory().AddItem(&ic.ItemNamed("Stones"), 5, -1, "", -1);
    ic.Settle();
    EXPECT_EQ(hotBar.itemInHandId, ic.ItemNamed("Stones").id);
    EXPECT_EQ(phoneSync.ActiveQuickSlotsItem, ic.ItemNamed("Stones").id);
    EXPECT_EQ(hotBar.checks, checks + 1);

    // More of the same item in the hand tests nothing again.
    ic.ServerInventory().AddItem(&ic.ItemNamed("Stones"), 5, -1, "", -1);
    ic.Settle();
    EXPECT_EQ(hotBar.checks, checks + 1);

    // Only the last position of a push runs the test.
    phoneSync.TargetSendInventoryInfo(0, -1, 0, -1, "", -1);
    phoneSync.TargetSendInventoryInfo(IC::SlotCount - 2, -1, 0, -1, "", -1);
    EXPECT_EQ(hotBar.checks, checks + 1);
    phoneSync.TargetSendInventoryInfo(IC::SlotCount - 1, -1, 0, -1, "", -1);
    EXPECT_EQ(hotBar.checks, checks + 2);
    EXPECT_EQ(hotBar.itemInHandId, -1);
    EXPECT_EQ(phoneSync.ActiveQuickSlotsItem, -1);
}

TEST(InventoryPush, TheOwnersStartNumbersTheSlotsAsksForThemAndTestsTheHandASecondLater) {
    // Two players are needed so that phone 0 also holds a copy of a character it does not own,
    // which the last check looks at.
    InventoryCluster ic(2);
    const InventoryManager& phone = ic.PhoneInventory(0);
    for (int i = 0; i < IC::SlotCount; ++i) {
        // Numbering is done by the owner's start on the phone. The server's slots keep slotIndex
        // -1, so server code cannot rely on that field to tell a slot's position.
        EXPECT_EQ(phone.slots[static_cast<std::size_t>(i)]->slotIndex, i);
        EXPECT_EQ(ic.ServerInventory(0).slots[static_cast<std::size_t>(i)]->slotIndex, -1);
    }
    QuickslotInventory& own = *ic.PhoneCharacter(0).GetComponent<QuickslotInventory>();
    // The join outlasts the owner's first second: its one test has run, and runs only once.
    ic.Settle(1.0);
    EXPECT_EQ(own.checks, 1);
    // Copies of other players' characters ask for nothing.
    auto* other = ic.Cluster().ClientNet(0).Find(ic.CharacterId(1));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetGameObject().GetComponent<QuickslotInventory>()->checks, 0);
}

TEST(InventoryPush, PushesNamingNoSlotOrNoItemChangeNothingOnThePhone) {
    InventoryCluster ic;
    InventorySync& phoneSync = ic.PhoneSync();
    // The first two positions lie just outside the valid range 0 to SlotCount - 1. The last two
    // ids match no item, and -7 differs from -1, which would be a valid push of an empty slot. The
    // amount of 5 would show up in the stacks if one of them were applied.
    phoneSync.TargetSendInventoryInfo(IC::SlotCount, 0, 5, -1, "", -1);
    phoneSync.TargetSendInventoryInfo(-1, 0, 5, -1, "", -1);
    phoneSync.TargetSendInventoryInfo(0, 10000, 5, -1, "", -1);
    phoneSync.TargetSendInventoryInfo(0, -7, 5, -1, "", -1);
    for (const Stack& stack : IC::Stacks(ic.PhoneInventory())) EXPECT_EQ(stack, Stack{});
}

TEST(InventoryCommands, TheServerRefusesToCreateItemsAClientAsksFor) {
    InventoryCluster ic;
    // Sent as a raw command, since the phone's own AddItem refuses before anything goes out, as
    // the second half of the test shows.
    ic.SendRaw<InventorySync>("CmdAddItem", Args(0, 1000, -1, std::string(), -1));
    ic.Settle();
    for (const Stack& stack : IC::Stacks(ic.ServerInventory())) EXPECT_EQ(stack, Stack{});
    EXPECT_TRUE(ic.Server().GetLog().Contains("CmdAddItem refused"));
    EXPECT_TRUE(InventoryCluster::Notices(ic.Phone(0)).empty());
    // The connection stays: the refusal is not a malformed message.
    EXPECT_TRUE(ic.Cluster().ClientNet(0).IsConnected());

    // On the phone adding places nothing and sends nothing.
    EXPECT_EQ(ic.PhoneInventory().AddItem(&ic.ItemNamed("Wood"), 10, -1, "", -1), 0);
    ic.Settle();
    for (const Stack& stack : IC::Stacks(ic.ServerInventory())) EXPECT_EQ(stack, Stack{});
    EXPECT_TRUE(ic.Phone(0).GetLog().Contains("called when server was not active"));
}

TEST(InventoryCommands, NullifyAndDeductionFromThePhoneActOnlyOnWhatTheyName) {
    InventoryCluster ic;
    ic.SetSlots({{"Wood", 100}, {"Stones", 5}});
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();

    // Positions just past both ends of the list must clear nothing, and a deduction of -50 must
    // not turn into a gain of 50: the stack stays at exactly 100.
    ic.SendRaw<InventorySync>("CmdNullifySlot", Args(IC::SlotCount));
    ic.SendRaw<InventorySync>("CmdNullifySlot", Args(-1));
    ic.SendRaw<InventorySync>("CmdDeductionOfSlot", Args(std::string("Wood"), -50));
    ic.Settle();
    EXPECT_EQ(IC::Stacks(ic.ServerInventory())[0], (Stack{"Wood", 100}));

    // The valid requests clear slot 1 and take 40 of 100 Wood, leaving 60. The notice reports the
    // 40 taken, not the 60 that remain.
    ic.SendRaw<InventorySync>("CmdNullifySlot", Args(1));
    ic.SendRaw<InventorySync>("CmdDeductionOfSlot", Args(std::string("Wood"), 40));
    ic.Settle();
    const std::vector<Stack> expected = IC::Padded({{"Wood", 60}});
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), expected);
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), expected);
    EXPECT_EQ(InventoryCluster::Notices(ic.Phone(0)).back(), "-Wood(40)");
}

TEST(InventoryCommands, ADragOnThePhoneAsksForTheExchangeOfTwoDifferentSlots) {
    InventoryCluster ic;
    ic.SetSlots({{"Wood", 100}});
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();
    InventoryManager& phone = ic.PhoneInventory();
    MoveAndDropItem& handle = *phone.slots[0]->Handle();

    // The selected slot and the handle both belong to slot 0, the source of the drag. The argument
    // of ExchangeSlotData is the slot it is dropped on.
    phone.currentSlot = phone.slots[0];
    handle.ExchangeSlotData(*phone.slots[0]);  // onto itself: nothing is sent
    ic.Settle();
    EXPECT_EQ(IC::Stacks(ic.ServerInventory())[0], (Stack{"Wood", 100}));

    handle.ExchangeSlotData(*phone.slots[2]);
    ic.Settle();
    const std::vector<Stack> expected = IC::Padded({{}, {}, {"Wood", 100}});
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), expected);
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), expected);
    // The server's selection moves along with the stack, to the slot it was dropped on.
    EXPECT_EQ(ic.ServerInventory().currentSlotIndex, 2);
}

// The server counts its empty slots again only after a slot's item changed: every way of
// changing it is seen by the next frame, without a refresh.
TEST(InventoryPush, TheServersEmptyCountFollowsEverySlotChangeByTheNextFrame) {
    InventoryCluster ic;
    ic.SetSlots({{"Wood", 10}, {"Rock", 3}});
    ic.Settle();
    InventoryManager& server = ic.ServerInventory();
    EXPECT_EQ(server.emptySlots, InventoryCluster::OrdinarySlots - 2);

    // Three ways of changing a slot are tried: Fill, Clear and SetItem(nullptr). Two stacks give
    // minus 2, a third filled gives minus 3, and emptying slots 0 and 1 leaves slot 2 alone, so
    // minus 1.
    server.slots[2]->Fill(&ic.ItemNamed("Wood"), 5, -1, "", -1);
    ic.Settle();
    EXPECT_EQ(server.emptySlots, InventoryCluster::OrdinarySlots - 3);
    server.slots[0]->Clear();
    server.slots[1]->SetItem(nullptr);
    ic.Settle();
    EXPECT_EQ(server.emptySlots, InventoryCluster::OrdinarySlots - 1);
    EXPECT_TRUE(server.slots[1]->isEmpty);
}

}  // namespace
}  // namespace game::test
