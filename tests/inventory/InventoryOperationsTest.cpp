// Adding, deducting, exchanging and splitting on the server, each seen end to end: the server's
// slots, the owner's copy after the push, the owner's notices and what lies on the ground.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/items/inventory/Item.hpp"
#include "game/world/GameManager.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/items/TableFixtures.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;

// Add and Deduct are called directly on the server's components, while Exchange and Split travel
// as commands from the phone.
enum class Op { Add, Deduct, Exchange, Split };

// The hot bar holding `hotBar` (empty slots kept empty), every backpack slot taken by scrap.
std::vector<Stack> WithFullBackpack(std::vector<Stack> hotBar) {
    // Padding to thirty first makes the indices below valid. The hot bar is slots 0 to 5, so scrap
    // takes 6 to 29 and overwrites anything passed beyond the sixth entry.
    hotBar.resize(IC::OrdinarySlots);
    for (int s = 6; s < IC::OrdinarySlots; ++s) hotBar[static_cast<std::size_t>(s)] = {"Scrap", 3};
    return hotBar;
}

// One row of the table below. The meaning of a and b depends on op, and rows may leave off the
// trailing fields: no dropped stack then means the ground must stay empty, and answer defaults to
// 0. Only Add and Deduct compare answer.
struct Case {
    const char* name;
    std::vector<Stack> before;
    Op op;
    std::string item;  // Add, Deduct
    int a = 0;         // amount (Add, Deduct, Split: split amount) or source slot (Exchange)
    int b = 0;         // Exchange: target slot; Split: source slot
    std::vector<Stack> after;
    std::vector<std::string> notices;
    std::optional<Stack> dropped;  // a world item at the player's feet
    int answer = 0;                // what AddItemOrDrop (units dropped) or the deduction returns
};

// Built during static initialisation, so the helpers called here may not rely on another file's
// dynamically initialised globals. Lists in before and after may be short, since missing slots
// count as empty. The rows expect a Cloth stack to stop at 500: exchanging 350 onto 300 moves 200
// and leaves 150. An add notice gives the amount asked for, even when all of it drops, while a
// deduct notice gives what was really removed: asking for 10 with 4 and 3 present shows 7.
const Case Cases[] = {
    // The stack takes only the room it had: 400 + 1250 fills three stacks and leaves 150.
    {"AddTopsUpTheStackFillsEmptySlotsAndDropsTheRest",
     WithFullBackpack({{"Cloth", 400}, {"Wood", 1}, {"Stones", 1}, {"Apple", 1}}),
     Op::Add,
     "Cloth",
     1250,
     0,
     WithFullBackpack({{"Cloth", 500},
                       {"Wood", 1},
                       {"Stones", 1},
                       {"Apple", 1},
                       {"Cloth", 500},
                       {"Cloth", 500}}),
     {"+Cloth(1250)"},
     Stack{"Cloth", 150},
     150},
    {"AddThatFitsInTheStackUsesNoEmptySlot",
     {{}, {"Wood", 10}},
     Op::Add,
     "Wood",
     990,
     0,
     {{}, {"Wood", 1000}},
     {"+Wood(990)"}},
    {"AddToAFullInventoryDropsEverythingAtTheFeet",
     IC::FullOfOthers(),
     Op::Add,
     "Wood",
     300,
     0,
     IC::FullOfOthers(),
     {"+Wood(300)"},
     Stack{"Wood", 300},
     300},
    {"AddThatPartlyFitsDropsTheRest",
     WithFullBackpack({{"Stones", 5},
                       {"Apple", 2},
                       {"Rock", 1, 50},
                       {"Bandage", 1},
                       {"Cloth", 450},
                       {"Scrap", 3}}),
     Op::Add,
     "Cloth",
     100,
     0,
     WithFullBackpack({{"Stones", 5},
                       {"Apple", 2},
                       {"Rock", 1, 50},
                       {"Bandage", 1},
                       {"Cloth", 500},
                       {"Scrap", 3}}),
     {"+Cloth(100)"},
     Stack{"Cloth", 50},
     50},
    {"AddOfNothingChangesNothing", {{"Wood", 10}}, Op::Add, "Wood", 0, 0, {{"Wood", 10}}, {}},
    {"AddNeverFillsEquipmentSlots",
     IC::FullOfOthers(),
     Op::Add,
     "Cloth Hood",
     1,
     0,
     IC::FullOfOthers(),
     {"+Cloth Hood(1)"},
     Stack{"Cloth Hood", 1, -1},
     1},

    {"DeductEmptiesTheFirstStackAndReducesTheNext",
     {{"Wood", 4}, {"Wood", 20}},
     Op::Deduct,
     "Wood",
     10,
     0,
     {{}, {"Wood", 14}},
     {"-Wood(10)"},
     std::nullopt,
     10},
    {"DeductOfExactlyAStackEmptiesIt",
     {{"Stones", 3}, {"Wood", 20}},
     Op::Deduct,
     "Wood",
     20,
     0,
     {{"Stones", 3}},
     {"-Wood(20)"},
     std::nullopt,
     20},
    {"DeductOfMoreThanIsThereReportsWhatWasRemoved",
     {{"Wood", 4}, {"Stones", 5}, {"Wood", 3}},
     Op::Deduct,
     "Wood",
     10,
     0,
     {{}, {"Stones", 5}},
     {"-Wood(7)"},
     std::nullopt,
     7},
    {"DeductOfZeroIsRefused", {{"Wood", 4}}, Op::Deduct, "Wood", 0, 0, {{"Wood", 4}}, {}},
    {"DeductOfANegativeAmountIsRefused",
     {{"Wood", 4}},
     Op::Deduct,
     "Wood",
     -5,
     0,
     {{"Wood", 4}},
     {}},
    {"DeductOfAnAbsentItemRemovesNothing",
     {{"Wood", 4}},
     Op::Deduct,
     "Stones",
     5,
     0,
     {{"Wood", 4}},
     {}},

    {"ExchangeMergesIntoAStackOfTheSameItem",
     {{"Cloth", 350}, {"Cloth", 300}},
     Op::Exchange,
     "",
     0,
     1,
     {{"Cloth", 150}, {"Cloth", 500}},
     {}},
    {"ExchangeOntoAFullStackSwapsThem",
     {{"Cloth", 350}, {"Cloth", 500}},
     Op::Exchange,
     "",
     0,
     1,
     {{"Cloth", 500}, {"Cloth", 350}},
     {}},
    {"ExchangeOntoAnEmptySlotMovesTheStack",
     {{"Cloth", 350}},
     Op::Exchange,
     "",
     0,
     3,
     {{}, {}, {}, {"Cloth", 350}},
     {}},
    {"ExchangeOfDifferentItemsSwapsThemWithTheirDurability",
     {{"Rock", 1, 20}, {"Stones", 7}},
     Op::Exchange,
     "",
     0,
     1,
     {{"Stones", 7}, {"Rock", 1, 20}},
     {}},
    {"ExchangeOfASlotWithItselfIsRefused",
     {{"Cloth", 350}},
     Op::Exchange,
     "",
     0,
     0,
     {{"Cloth", 350}},
     {}},
    {"ExchangeFromAnEmptySlotIsRefused",
     {{}, {"Cloth", 350}},
     Op::Exchange,
     "",
     0,
     1,
     {{}, {"Cloth", 350}},
     {}},
    {"ExchangeBeyondTheListIsDropped",
     {{"Cloth", 350}},
     Op::Exchange,
     "",
     0,
     IC::SlotCount,
     {{"Cloth", 350}},
     {}},
    {"ExchangeFromANegativeIndexIsDropped",
     {{"Cloth", 350}},
     Op::Exchange,
     "",
     -1,
     0,
     {{"Cloth", 350}},
     {}},
    {"AHoodGoesIntoTheHeadSlot",
     {{"Cloth Hood", 1}},
     Op::Exchange,
     "",
     0,
     IC::HeadSlot,
     IC::Wearing({"Cloth Hood", 1}),
     {}},
    {"AHoodDoesNotGoIntoTheBodyArmourSlot",
     {{"Cloth Hood", 1}},
     Op::Exchange,
     "",
     0,
     IC::BodyArmorSlot,
     {{"Cloth Hood", 1}},
     {}},
    {"WoodDoesNotGoIntoTheHeadSlot",
     {{"Wood", 1}},
     Op::Exchange,
     "",
     0,
     IC::HeadSlot,
     {{"Wood", 1}},
     {}},
    {"AWornHoodComesOffOntoAnEmptySlot",
     IC::Wearing({"Cloth Hood", 1}),
     Op::Exchange,
     "",
     IC::HeadSlot,
     2,
     {{}, {}, {"Cloth Hood", 1}},
     {}},
    {"AWornHoodDoesNotSwapWithWood",
     IC::Wearing({"Cloth Hood", 1}, {{"Wood", 5}}),
     Op::Exchange,
     "",
     IC::HeadSlot,
     0,
     IC::Wearing({"Cloth Hood", 1}, {{"Wood", 5}}),
     {}},
    {"AHoodSwapsWithTheWornOne",
     IC::Wearing({"Cloth Hood", 1}, {{"Metal Facemask", 1}}),
     Op::Exchange,
     "",
     0,
     IC::HeadSlot,
     IC::Wearing({"Metal Facemask", 1}, {{"Cloth Hood", 1}}),
     {}},

    {"SplitOfTheWholeStackDoesNothing", {{"Wood", 5}}, Op::Split, "", 5, 0, {{"Wood", 5}}, {}},
    {"SplitMakesAStackInTheFirstEmptyOrdinarySlot",
     {{"Stones", 1}, {"Wood", 5}},
     Op::Split,
     "",
     2,
     1,
     {{"Stones", 1}, {"Wood", 3}, {"Wood", 2}},
     {}},
    {"SplitOfZeroDoesNothing", {{"Wood", 5}}, Op::Split, "", 0, 0, {{"Wood", 5}}, {}},
    {"SplitOfANegativeAmountDoesNothing", {{"Wood", 5}}, Op::Split, "", -3, 0, {{"Wood", 5}}, {}},
    {"SplitFromAnEmptySlotDoesNothing",
     {{}, {"Wood", 5}},
     Op::Split,
     "",
     1,
     0,
     {{}, {"Wood", 5}},
     {}},
    {"SplitWithoutAnEmptyOrdinarySlotDoesNothing",
     IC::FullOfOthers(),
     Op::Split,
     "",
     2,
     0,
     IC::FullOfOthers(),
     {}},
    {"SplitBeyondTheListIsDropped",
     {{"Wood", 5}},
     Op::Split,
     "",
     1,
     IC::SlotCount,
     {{"Wood", 5}},
     {}},
};

// Holds no state: the test body builds a new cluster for every row, so no row sees another's
// slots, notices or ground items.
class InventoryOperation : public ::testing::TestWithParam<Case> {};

TEST_P(InventoryOperation, ChangesTheServerAndTheOwnersCopyAlike) {
    const Case& c = GetParam();
    InventoryCluster ic;
    // Away from the origin, so an item dropped at (0, 0, 0) would fail the position checks at the
    // end.
    ic.MoveCharacter(engine::Vec3(12, 3, -4));
    ic.SetSlots(c.before);
    // SetSlots does not push, so this update and the Settle after it bring the phone to the
    // starting state before the operation runs.
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();
    // The shipped character settles under its own controller: its feet are where it stands now.
    const engine::Vec3 feet = ic.ServerCharacter().GetTransform().Position();
    // Notices already on show are counted here and skipped later, so that only those caused by the
    // operation are compared.
    const std::size_t noticesBefore = InventoryCluster::Notices(ic.Phone(0)).size();

    switch (c.op) {
        case Op::Add: {
            // Returns the units put on the ground, not those stored: with Cloth at 450 and no
            // empty slot, adding 100 stores 50 and returns 50.
            const int dropped =
                ic.ServerInventory().AddItemOrDrop(&ic.ItemNamed(c.item), c.a, -1, "", -1);
            EXPECT_EQ(dropped, c.answer);
            break;
        }
        case Op::Deduct:
            EXPECT_EQ(ic.ServerSync().DeductionOfSlot(c.item, c.a), c.answer);
            break;
        case Op::Exchange:
            // Sent as source, then target. Hand-written arguments let rows such as -1 or SlotCount
            // reach the server as they are, without passing through the phone's own inventory
            // code.
            ic.SendRaw<InventorySync>("CmdSyncExchangeSlotData", Args(c.a, c.b));
            break;
        case Op::Split:
            // The command takes the slot before the amount, the reverse of the row's a and b: a
            // row with a = 2 and b = 1 sends (1, 2), splitting two units off slot 1.
            ic.SendRaw<InventorySync>("CmdTryToSplitSlotItem", Args(c.b, c.a));
            break;
    }
    // Gives a command time to reach the server and the resulting slots and notices time to come
    // back.
    ic.Settle();

    // Both sides are compared over all 34 slots, so a stray change in an equipment slot fails too.
    const std::vector<Stack> expected = IC::Padded(c.after);
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), expected);
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), expected);
    const auto& shown = InventoryCluster::Notices(ic.Phone(0));
    // Skipping by count relies on the earlier notices still being at the front of the list.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + noticesBefore, shown.end()), c.notices);

    std::vector<Item*> onGround = ic.ServerWorldItems();
    // Without an expected drop, a single item on the ground is a failure, which also covers the
    // refused operations.
    if (!c.dropped) {
        EXPECT_TRUE(onGround.empty());
        return;
    }
    // An assertion, not an expectation, because the lines below index the first element.
    ASSERT_EQ(onGround.size(), 1u);
    // Comparing addresses works because Prepare gives the server the same AuthoredTables that
    // ItemNamed searches.
    EXPECT_EQ(onGround[0]->item, &ic.ItemNamed(c.dropped->item));
    EXPECT_EQ(onGround[0]->amount, c.dropped->amount);
    const engine::Vec3 at = onGround[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, feet.x);
    // The item is expected 0.1 above the feet and straight over them, measured from the position
    // read before the operation.
    EXPECT_FLOAT_EQ(at.y, feet.y + 0.1f);
    EXPECT_FLOAT_EQ(at.z, feet.z);
}

// Row names become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Inventory, InventoryOperation, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Units that neither fit nor can be dropped (the world template names nothing) are not
// reported as dropped.
TEST(InventoryDrop, ADropThatCannotBeMadeIsNotCounted) {
    InventoryCluster ic;
    TableJson json = TableJson::Real();
    for (auto& item : json.items)
        if (item["itemName"] == "Wood") item["itemTemplate"] = "Item_Nowhere";
    const auto tables = GameTables::Parse(json.Sources());
    // Only this server's tables are replaced; the shared authored ones stay unchanged for other
    // tests.
    GameManager::Instance(ic.Server())->SetTables(tables);
    // With no free slot and no Wood stack to top up, nothing can be stored and a drop is the only
    // way left.
    ic.SetSlots(IC::FullOfOthers());
    // The item must come from the altered tables, since ItemNamed would return the authored Wood
    // with its working template. None of the 5 units is stored or dropped, so the result is 0, not
    // 5.
    EXPECT_EQ(ic.ServerInventory().AddItemOrDrop(tables->FindItemByName("Wood"), 5, -1, "", -1), 0);
    ic.Settle();
    EXPECT_TRUE(ic.ServerWorldItems().empty());
}

}  // namespace
}  // namespace game::test
