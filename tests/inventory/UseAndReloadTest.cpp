// Using, dropping, reloading and the wear of shots, sent as the owner's phone sends them and
// seen end to end: the server's slots and record, the owner's copy and notices, the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Indicators.hpp"
#include "game/world/GameManager.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;

// The defaults are both the values each use starts from and, as `{}` in the table, the result
// expected of a refused use. Hunger starts at 95 so that an Apple runs into the cap of 100.
struct Vitals {
    float health = 50, hunger = 95, thirst = 40;
    bool operator==(const Vitals&) const = default;
};
void PrintTo(const Vitals& v, std::ostream* out) {
    *out << v.health << "/" << v.hunger << "/" << v.thirst;
}

// A reference to the server's live record, so a test can set values through it as well as read
// them.
PlayerInfo& Record(IC& ic) {
    return *ic.ServerCharacter().GetComponent<Indicators>()->currentPlayerInfo;
}

Vitals VitalsOf(IC& ic) {
    const PlayerInfo& record = Record(ic);
    return {record.health, record.hunger, record.thirst};
}

// The slots as `stacks`, the weapon at `weaponSlot` loaded with `ammo`, pushed to the owner.
void Start(IC& ic, const std::vector<Stack>& stacks, int weaponSlot = -1, int ammo = -1) {
    ic.SetSlots(stacks);
    if (weaponSlot >= 0) ic.ServerInventory().SlotAt(weaponSlot)->ammo = ammo;
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();
}

// `before` is a count of notices taken earlier and must not exceed the present one. It keeps
// notices caused by the setup out of the comparison.
std::vector<std::string> NoticesSince(IC& ic, std::size_t before) {
    const auto shown = IC::Notices(ic.Phone(0));
    return {shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()};
}

// Compares the complete lists on both sides, so a stack that turns up in an unexpected slot fails
// as well.
void ExpectSlots(IC& ic, const std::vector<Stack>& after) {
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(after));
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), IC::Padded(after));
}

struct UseCase {
    const char* name;
    std::vector<Stack> before;
    int slot;
    // The item the phone claims to be using; the server compares it with what its own slot holds.
    int itemId;
    std::vector<Stack> after;
    Vitals vitals;
};

// From health 50, hunger 95 and thirst 40, an Apple gives 3 thirst and fills hunger to 100, Canned
// Beans lower thirst by 2 to 38, and a Bandage heals 15 to 65. Refused are an id that does not
// match the slot, an item that cannot be consumed, an empty slot, and the positions -1 and
// SlotCount on either side of the list.
const UseCase UseCases[] = {
    {"EatingTheLastAppleEmptiesTheSlotAndCapsHunger", {{"Apple", 1}}, 0, 30, {}, {50, 100, 43}},
    {"OneOfAStackIsEaten",
     {{"Wood", 2}, {"Apple", 3}},
     1,
     30,
     {{"Wood", 2}, {"Apple", 2}},
     {50, 100, 43}},
    {"ThirstCanFall", {{"Canned Beans", 2}}, 0, 33, {{"Canned Beans", 1}}, {50, 100, 38}},
    {"ABandageHeals", {{"Bandage", 2}}, 0, 32, {{"Bandage", 1}}, {65, 95, 40}},
    {"AnotherItemIdIsRefused", {{"Apple", 3}}, 0, 31, {{"Apple", 3}}, {}},
    {"WhatIsNotConsumableIsRefused", {{"Wood", 3}}, 0, 0, {{"Wood", 3}}, {}},
    {"AnEmptySlotIsRefused", {{}, {"Apple", 3}}, 0, 30, {{}, {"Apple", 3}}, {}},
    {"ANegativePositionIsDropped", {{"Apple", 3}}, -1, 30, {{"Apple", 3}}, {}},
    {"APositionBeyondTheListIsDropped", {{"Apple", 3}}, IC::SlotCount, 30, {{"Apple", 3}}, {}},
};

class UseItem : public ::testing::TestWithParam<UseCase> {};

TEST_P(UseItem, AppliesTheItemAndTakesOneUnit) {
    const UseCase& c = GetParam();
    IC ic;
    Start(ic, c.before);
    const Vitals start;
    // The values go straight into the server's record after the setup and just before the command,
    // so the comparison at the end shows the effect of this one use.
    Record(ic).health = start.health;
    Record(ic).hunger = start.hunger;
    Record(ic).thirst = start.thirst;
    ic.SendRaw<InventoryManager>("CmdTryToUseHeal", Args(c.slot, c.itemId));
    ic.Settle();
    ExpectSlots(ic, c.after);
    EXPECT_EQ(VitalsOf(ic), c.vitals);
}

INSTANTIATE_TEST_SUITE_P(Inventory, UseItem, ::testing::ValuesIn(UseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bandage works through its animation: its event asks the server, which heals and takes
// one bandage, whether the bandage was tapped on the hot bar or used from the detail panel.
TEST(UseItem, TheBandageAnimationHealsOnTheServerAndTakesOneBandage) {
    // Slot 2 is on the hot bar and is tapped. Slot 8 is in the backpack and goes through the
    // detail panel, which needs both currentSlot and currentSlotIndex set, as a selection would
    // leave them.
    for (const int slot : {2, 8}) {
        IC ic;
        std::vector<Stack> stacks(9);
        stacks[static_cast<std::size_t>(slot)] = {"Bandage", 3};
        Start(ic, stacks);
        InventoryManager& server = ic.ServerInventory();
        Record(ic).health = 30;
        InventoryManager& phone = ic.PhoneInventory();
        if (slot < 6) {
            ic.PhoneCharacter().GetComponent<QuickslotInventory>()->ClickAndSelectSlot(slot);
        } else {
            phone.currentSlot = phone.SlotAt(slot);
            phone.currentSlotIndex = slot;
            phone.UseSelectedItem();
        }
        // After 0.5 seconds nothing may have happened yet. By 2 seconds in all the animation has
        // healed 30 + 15 = 45 and taken one of three bandages, and 2 seconds more must not take
        // another.
        ic.Settle(0.5);
        EXPECT_EQ(Record(ic).health, 30) << "before the animation's moment, slot " << slot;
        ic.Settle(1.5);
        EXPECT_EQ(Record(ic).health, 45) << slot;
        EXPECT_EQ(server.SlotAt(slot)->amount, 2) << slot;
        EXPECT_EQ(phone.SlotAt(slot)->amount, 2) << slot;
        ic.Settle(2);
        EXPECT_EQ(server.SlotAt(slot)->amount, 2) << "one animation, one bandage; slot " << slot;
    }
}

// A drop lays the whole stack 0.1 above the server's copy of the character, as it was.
TEST(DropItem, TheWholeStackLandsAtTheServersBodyAsItWas) {
    IC ic;
    Start(ic, {{"Wood", 3}, {"Revolver", 1, 37}}, 1, 5);
    // Set on the server without a push, so the phone does not know this skin. Finding it on the
    // dropped item shows that the drop is built from the server's slot.
    ic.ServerInventory().SlotAt(1)->activeSkinName = "RevolverGold";
    const engine::Vec3 body = ic.ServerCharacter().GetTransform().Position();
    // The phone's copy of the body is moved 40 away. The item must still land at the server's
    // position, so a place taken from the phone would fail the last check.
    ic.PhoneCharacter().GetTransform().SetPosition(body + engine::Vec3(40, 0, 0));
    const std::size_t notices = IC::Notices(ic.Phone(0)).size();
    InventoryManager& phone = ic.PhoneInventory();
    phone.currentSlot = phone.SlotAt(1);
    phone.currentSlotIndex = 1;
    phone.DropItem();
    ic.Settle();
    ExpectSlots(ic, {{"Wood", 3}});
    EXPECT_EQ(NoticesSince(ic, notices), std::vector<std::string>{"-Revolver(1)"});
    const std::vector<Item*> onGround = ic.ServerWorldItems();
    // The test stops here if the count is wrong, because the next line takes the first element.
    ASSERT_EQ(onGround.size(), 1u);
    const Item& dropped = *onGround[0];
    EXPECT_EQ(dropped.item, &ic.ItemNamed("Revolver"));
    EXPECT_EQ(dropped.amount, 1);
    EXPECT_EQ(dropped.durability, 37);
    EXPECT_EQ(dropped.ammo, 5);
    EXPECT_EQ(dropped.activeSkinName, "RevolverGold");
    EXPECT_EQ(dropped.GetTransform().Position(), body + engine::Vec3(0, 0.1f, 0));
}

TEST(DropItem, NothingThatIsNotThereIsDropped) {
    IC ic;
    Start(ic, {{}, {"Wood", 3}});
    // An empty slot, the positions just outside the list on both sides, and a very large index are
    // all sent; none may put an item on the ground or disturb the Wood.
    for (const int slot : {0, -1, IC::SlotCount, 1 << 30})
        ic.SendRaw<InventorySync>("CmdDropItem", Args(slot));
    ic.Settle();
    ExpectSlots(ic, {{}, {"Wood", 3}});
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

// A stack that cannot lie on the ground (its world template names nothing) stays in its slot.
TEST(DropItem, AStackWithoutAWorldItemStays) {
    IC ic;
    TableJson json = TableJson::Real();
    for (auto& item : json.items)
        if (item["itemName"] == "Wood") item["itemTemplate"] = "Item_Nowhere";
    const auto tables = GameTables::Parse(json.Sources());
    // Only the server gets the changed tables. The slot is then filled with Wood looked up in
    // them, because an item from the earlier tables would still name a template that exists.
    GameManager::Instance(ic.Server())->SetTables(tables);
    ic.ServerInventory().SlotAt(0)->Fill(tables->FindItemByName("Wood"), 3, -1, "", -1);
    const std::size_t notices = IC::Notices(ic.Phone(0)).size();
    ic.SendRaw<InventorySync>("CmdDropItem", Args(0));
    ic.Settle();
    EXPECT_EQ(ic.ServerInventory().SlotAt(0)->amount, 3);
    EXPECT_TRUE(ic.ServerWorldItems().empty());
    // A refused drop must not show a notice of loss either, since the stack is still there.
    EXPECT_TRUE(NoticesSince(ic, notices).empty());
}

struct ReloadCase {
    const char* name;
    std::vector<Stack> before;  // the weapon in slot 0
    // Rounds already in the weapon; -1 means that nothing was ever loaded.
    int ammo;
    std::vector<Stack> after;
    int ammoAfter;
    std::vector<std::string> notices;
};

// Rounds taken are the smaller of what is held and what is missing. The SMG holds 24: 12 + 10
// gives 22 with the stack used up, while 50 rounds lose 12 and leave 38. From 20 loaded, 4 are
// missing: 3 empty the first stack and 1 comes from the next, leaving 8, and a single notice
// reports all 4. With -1 the Revolver counts from 0 and takes 8. An excess of 30 is cut to 24 and
// the 6 rounds are not given back.
const ReloadCase ReloadCases[] = {
    {"TooFewRoundsAreAllLoaded",
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 10}},
     12,
     {{"Custom SMG", 1, 600}},
     22,
     {"-Pistol Bullet(10)"}},
    {"PlentyFillsTheMagazine",
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 50}},
     12,
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 38}},
     24,
     {"-Pistol Bullet(12)"}},
    {"RoundsComeFromStacksInSlotOrder",
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 3}, {"Wood", 1}, {"Pistol Bullet", 9}},
     20,
     {{"Custom SMG", 1, 600}, {}, {"Wood", 1}, {"Pistol Bullet", 8}},
     24,
     {"-Pistol Bullet(4)"}},
    {"NothingLoadedCountsAsEmpty",
     {{"Revolver", 1, 400}, {"Pistol Bullet", 20}},
     -1,
     {{"Revolver", 1, 400}, {"Pistol Bullet", 12}},
     8,
     {"-Pistol Bullet(8)"}},
    {"MoreThanTheCapacityIsCutWithoutTakingRounds",
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 50}},
     30,
     {{"Custom SMG", 1, 600}, {"Pistol Bullet", 50}},
     24,
     {}},
    {"AFullMagazineTakesNothing",
     {{"Revolver", 1, 400}, {"Pistol Bullet", 20}},
     8,
     {{"Revolver", 1, 400}, {"Pistol Bullet", 20}},
     8,
     {}},
    {"NoRoundsNoReload",
     {{"Revolver", 1, 400}, {"Handmade Shell", 20}},
     2,
     {{"Revolver", 1, 400}, {"Handmade Shell", 20}},
     2,
     {}},
    {"ABowTakesNoArrow",
     {{"Wooden Bow", 1, 150}, {"Wooden Arrow", 10}},
     -1,
     {{"Wooden Bow", 1, 150}, {"Wooden Arrow", 10}},
     -1,
     {}},
    {"WhatFiresNothingIsNotReloaded",
     {{"Rock", 1, 50}, {"Pistol Bullet", 10}},
     -1,
     {{"Rock", 1, 50}, {"Pistol Bullet", 10}},
     -1,
     {}},
};

class ReloadGun : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ReloadGun, LoadsWhatTheInventoryHoldsUpToTheCapacity) {
    const ReloadCase& c = GetParam();
    IC ic;
    Start(ic, c.before, 0, c.ammo);
    // Counted after the setup, so the comparison at the end covers the reload alone. An empty
    // expected list means that no notice may appear at all.
    const std::size_t notices = IC::Notices(ic.Phone(0)).size();
    ic.SendRaw<InventoryManager>("CmdTryToReloadGun", Args(0));
    ic.Settle();
    ExpectSlots(ic, c.after);
    EXPECT_EQ(ic.ServerInventory().SlotAt(0)->ammo, c.ammoAfter);
    EXPECT_EQ(ic.PhoneInventory().SlotAt(0)->ammo, c.ammoAfter);
    EXPECT_EQ(NoticesSince(ic, notices), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Inventory, ReloadGun, ::testing::ValuesIn(ReloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShotCase {
    const char* name;
    Stack weapon;  // in hot-bar slot 1 (or backpack slot 7 when not held)
    int ammo;
    // Whether the weapon lies in the slot that the phone selects.
    bool held;
    Stack after;
    int ammoAfter;
};

// A shot takes one round and one point of durability: 5 and 100 become 4 and 99. At durability 1
// the weapon is gone and its slot is empty, with ammunition back at -1. A durability of -1 means
// none, so it stays -1 while the round is still paid. An empty magazine, a weapon that is not held
// and a tool change nothing.
const ShotCase ShotCases[] = {
    {"AShotTakesARoundAndWearsTheWeapon", {"Revolver", 1, 100}, 5, true, {"Revolver", 1, 99}, 4},
    {"AnEmptyMagazineFiresNothing", {"Revolver", 1, 100}, 0, true, {"Revolver", 1, 100}, 0},
    {"TheLastDurabilityWearsTheWeaponOut", {"Revolver", 1, 1}, 5, true, {}, -1},
    {"NoDurabilityStaysNone", {"Revolver", 1, -1}, 5, true, {"Revolver", 1, -1}, 4},
    {"AWeaponNotInTheHandIsNotWorn", {"Revolver", 1, 100}, 5, false, {"Revolver", 1, 100}, 5},
    {"AToolIsNotAFirearm", {"Rock", 1, 50}, -1, true, {"Rock", 1, 50}, -1},
};

class DeductionAmmo : public ::testing::TestWithParam<ShotCase> {};

TEST_P(DeductionAmmo, OneShotOfTheHeldWeapon) {
    const ShotCase& c = GetParam();
    IC ic;
    const int slot = c.held ? 1 : 7;
    // Eight entries, so that the backpack slot 7 exists in both lists; the others stay empty.
    std::vector<Stack> stacks(8), after(8);
    stacks[static_cast<std::size_t>(slot)] = c.weapon;
    after[static_cast<std::size_t>(slot)] = c.after;
    Start(ic, stacks, slot, c.ammo);
    // What the phone selects in its hot bar is the model the server shows.
    ic.PhoneCharacter().GetComponent<QuickslotInventory>()->ClickAndSelectSlot(1);
    ic.Settle();
    // The phone sends nothing for what fires nothing; the server refuses it all the same.
    ic.PhoneInventory().CallDeductionAmmo(ic.PhoneInventory().SlotAt(slot));
    // The raw command goes out just for an item without ammunition, here the Rock. Sending it for
    // the Revolver as well would add a second shot to the one the phone already asked for.
    if (!ic.ItemNamed(c.weapon.item).ammoResource)
        ic.SendRaw<InventoryManager>("CmdCallDeductionAmmo", Args(slot));
    ic.Settle();
    ExpectSlots(ic, after);
    EXPECT_EQ(ic.ServerInventory().SlotAt(slot)->ammo, c.ammoAfter);
    EXPECT_EQ(ic.PhoneInventory().SlotAt(slot)->ammo, c.ammoAfter);
}

INSTANTIATE_TEST_SUITE_P(Inventory, DeductionAmmo, ::testing::ValuesIn(ShotCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
