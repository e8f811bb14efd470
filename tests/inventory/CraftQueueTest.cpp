// The craft queue end to end: requests from the owner's phone, the queue's clock on the server,
// refusals of what the menu would not send, and every unit accounted for.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/core/WorkbenchZones.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ResearchFiles.hpp"
#include "tests/inventory/InventoryCluster.hpp"
#include "tests/inventory/TempFolder.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;
constexpr double kFrame = 0.125;  // exact in binary: the queue's seconds do not drift

// Takes the first recipe whose result has this name and throws if there is none, so a renamed item
// stops the test instead of checking nothing. Recipes without a result are passed over.
const CraftInventory_Script& RecipeFor(const std::string& result) {
    for (const auto& recipe : AuthoredTables()->allCraftItems)
        if (recipe->finalCraft && recipe->finalCraft->itemName == result) return *recipe;
    throw std::runtime_error("no recipe makes " + result);
}

// Every ordinary slot but `empty` of them taken by apples, after `stacks`.
std::vector<Stack> FullWith(std::vector<Stack> stacks, int empty = 0) {
    // The given stacks count towards the total: two stacks with `empty` 1 are followed by
    // OrdinarySlots - 3 single apples. Padded then supplies the remaining slots.
    while (static_cast<int>(stacks.size()) < IC::OrdinarySlots - empty)
        stacks.push_back({"Apple", 1});
    return IC::Padded(std::move(stacks));
}

struct Position {
    std::string result;  // "" = empty
    int amount = 0;
    bool operator==(const Position&) const = default;
};
void PrintTo(const Position& p, std::ostream* out) {
    *out << (p.result.empty() ? "empty" : p.result + " x" + std::to_string(p.amount));
}

// Drives one character's craft queue. Add, AddId and Cancel send commands as the owner's phone
// would, Set writes to the server directly, and Held and Queue read the server's state, not the
// phone's copy.
class Crafting {
public:
    explicit Crafting(const std::vector<Stack>& start) : ic(1, kFrame) {
        // Research is kept in a temporary folder of this fixture, so what one test learns does not
        // reach the next.
        ResearchFiles::Of(ic.Server()).folder = research.path;
        ic.SetSlots(start);
        ic.ServerInventory().InventoryOneUpdate();
        ic.Settle();
    }

    CraftManager& Server() { return *ic.ServerCharacter().GetComponent<CraftManager>(); }
    void Add(const std::string& result, int amount) { AddId(RecipeFor(result).id, amount); }
    // The id and amount go out unchecked, so ids past the table and negative amounts reach the
    // server. Each request also lets one frame of 0.125 s pass, which the queue's clock sees.
    void AddId(int id, int amount) {
        ic.SendRaw<InventorySync>("CmdRequestToAddCraftItem",
                                  Args(std::int32_t{id}, std::int32_t{amount}));
        ic.Settle(kFrame);
    }
    void Cancel(int position) {
        ic.SendRaw<InventorySync>("CmdRequestToRemoveCraftItem", Args(std::int32_t{position}));
        ic.Settle(kFrame);
    }
    // Bypasses the request and takes no resources, so a test can build positions the inventory
    // could not pay for. The clock starts at the recipe's full craft time.
    void Set(int position, const std::string& result, int amount) {
        const CraftInventory_Script& recipe = RecipeFor(result);
        Server().craftQueue[static_cast<std::size_t>(position)] = {
            recipe.id, amount, static_cast<float>(recipe.craftTime)};
    }
    // Sums units over all stacks: two stacks of 4 count as 8.
    int Held(const std::string& item) {
        int held = 0;
        for (const Stack& stack : IC::Stacks(ic.ServerInventory()))
            if (stack.item == item) held += stack.amount;
        return held;
    }
    // Turns recipe ids into result names so that failures are readable. The id serves directly as
    // an index into allCraftItems, so the table must keep each recipe at the index equal to its
    // id.
    std::vector<Position> Queue() {
        std::vector<Position> queue;
        for (const ServerQueueSlot& p : Server().craftQueue)
            queue.push_back(!p.Busy() ? Position{}
                                      : Position{AuthoredTables()
                                                     ->allCraftItems[p.currSlotCraftItemId]
                                                     ->finalCraft->itemName,
                                                 p.currSlotAmountItems});
        return queue;
    }

    // Declared before the cluster, so the folder exists first and is removed only after the server
    // that uses it is gone.
    TempFolder research;
    IC ic;
};

struct Step {
    double at;  // seconds after the start
    std::function<void(Crafting&)> run;
};

struct QueueCase {
    const char* name;
    std::vector<Stack> start;
    std::vector<Step> steps;
};
void PrintTo(const QueueCase& c, std::ostream* out) {
    *out << c.name;
}

// Fills the list with empty positions up to the queue's size, so a case writes only the leading
// ones and still checks that the rest are empty.
std::vector<Position> Q(std::vector<Position> positions) {
    positions.resize(CraftManager::QueueSize);
    return positions;
}

// Times are set on either side of the moment something should happen: with a craft time of 5 s
// there is nothing at 4.7 s and one craft, 4 units, at 5.6 s. Steps of a case share one Crafting,
// so each builds on the state the last one left.
const std::vector<QueueCase> kQueueCases = {
    {"ResultsArriveOneCraftTimeApart",
     FullWith({{"Wood", 60}, {"Cloth", 3}}, 1),
     {{0, [](Crafting& c) { c.Add("Low Grade Fuel", 3); }},
      {0.1,
       [](Crafting& c) {
           // Resources are paid when the request is accepted, not when a craft finishes: three
           // crafts at 20 wood and 1 cloth use up all 60 and 3.
           EXPECT_EQ(c.Held("Wood"), 0);
           EXPECT_EQ(c.Held("Cloth"), 0);
           EXPECT_EQ(c.Queue(), Q({{"Low Grade Fuel", 3}}));
       }},
      {4.7, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 0); }},
      {5.6, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 4); }},
      {9.7, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 4); }},
      {10.6, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 8); }},
      {15.6,
       [](Crafting& c) {
           EXPECT_EQ(c.Held("Low Grade Fuel"), 12);
           EXPECT_EQ(c.Queue(), Q({}));
           EXPECT_FALSE(c.Server().isCrafting);
       }}}},
    {"NoEmptySlotStopsTheClockAndAFreedSlotGoesOn",
     FullWith({{"Wood", 100}, {"Cloth", 10}}),
     {{0, [](Crafting& c) { c.Add("Low Grade Fuel", 1); }},
      {3.5,
       [](Crafting& c) {
           // Paying 20 wood and 1 cloth leaves 80 and 9, so neither stack frees its slot. With
           // nowhere to put a result, the clock still shows the full 5 s after 3.5 s have passed.
           EXPECT_EQ(c.Server().craftQueue[0].currCraftTime, 5);
           // Emptying one slot starts the clock. The checks at 7.7 and 8.6 s come 4.2 and 5.1 s
           // later, on either side of the 5 s craft time.
           c.ic.ServerInventory().Nullify(*c.ic.ServerInventory().SlotAt(5));
       }},
      {7.7, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 0); }},
      {8.6, [](Crafting& c) { EXPECT_EQ(c.Held("Low Grade Fuel"), 4); }}}},
    {"SameRecipeTopsUpToTheLimitThenTheNextEmptyPosition",
     IC::Padded(std::vector<Stack>(7, {"Stones", 1000})),
     {{0,
       [](Crafting& c) {
           // Written directly, because 9500 rocks at 10 stones each would cost far more than the
           // 7000 held.
           c.Set(0, "Rock", 9500);
           c.Set(2, "Rock", 5);
           c.Add("Rock", 100);
           EXPECT_EQ(c.Queue(), Q({{"Rock", 9600}, {}, {"Rock", 5}}));
           // 9600 + 600 is 10200: 399 fit under the limit of 9999 and the other 201 need a new
           // position.
           c.Add("Rock", 600);
           // Position 0 fills to the limit; the gap at 1 comes before the later Rock at 2.
           EXPECT_EQ(c.Queue(), Q({{"Rock", 9999}, {"Rock", 201}, {"Rock", 5}}));
           // Only the 700 requested rocks were paid for, at 10 stones each, which is exactly the
           // seven stacks of 1000.
           EXPECT_EQ(c.Held("Stones"), 0);
       }}}},
    {"CancellingPosition2RefundsAndLeavesAGapUntilItReachesTheFront",
     IC::Padded({{"Wood", 1000}, {"Cloth", 100}, {"Stones", 100}}),
     {{0,
       [](Crafting& c) {
           c.Add("Rock", 2);
           c.Add("Bandage", 3);
           c.Add("Low Grade Fuel", 4);
           c.Add("Building Plan", 1);
           // Four fuel crafts took 80 wood and the building plan 20.
           EXPECT_EQ(c.Held("Wood"), 1000 - 80 - 20);
           // The refund is 80 wood and 4 cloth, so only the 12 cloth of the three bandages stay
           // spent.
           c.Cancel(2);
           EXPECT_EQ(c.Held("Wood"), 1000 - 20);
           EXPECT_EQ(c.Held("Cloth"), 100 - 12);
           EXPECT_EQ(c.Queue(), Q({{"Rock", 2}, {"Bandage", 3}, {}, {"Building Plan", 1}}));
       }},
      {16,  // two rocks of 3 s, three bandages of 3 s
       [](Crafting& c) {
           // The two rocks and three bandages need 15 s in all. The gap left by the cancelled fuel
           // has been passed, so the plan is now at the front.
           EXPECT_EQ(c.Queue(), Q({{"Building Plan", 1}}));
           EXPECT_EQ(c.Held("Bandage"), 3);
       }}}},
    {"CancellingNeedsOnlyTheEstimatedSlots",
     FullWith({{"Stones", 60}}),
     {{0,
       [](Crafting& c) {
           // 5 x 10 stones fit in no slot by the estimate (50 / 1000 is 0): refunded.
           c.Add("Rock", 5);
           EXPECT_EQ(c.Held("Stones"), 10);
           c.Cancel(0);
           EXPECT_EQ(c.Held("Stones"), 60);
           // 100 cabinets would need 100 empty slots: refused, the position stays.
           c.Set(1, "Cabinet", 100);
           c.Cancel(1);
           EXPECT_EQ(c.Queue(), Q({{}, {"Cabinet", 100}}));
           // Set took no wood for the cabinets, so any wood here would have come from a refund
           // that should have been refused.
           EXPECT_EQ(c.Held("Wood"), 0);
           // Nothing is compared after these two requests; the server only has to get through
           // them.
           c.Cancel(-1);
           c.Cancel(5);
       }}}},
};

class CraftQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(CraftQueue, KeepsItsPositionsAndClockOnTheServer) {
    Crafting c(GetParam().start);
    double now = 0;
    for (const Step& step : GetParam().steps) {
        // The time requests use up is not added to `now`, so the simulation runs slightly ahead of
        // `at`: four adds and a cancel make it 5 x 0.125 = 0.625 s. The times in a case need a
        // margin for this.
        if (step.at > now) c.ic.Settle(step.at - now);
        now = std::max(now, step.at);
        SCOPED_TRACE(step.at);
        step.run(c);
    }
}

// GoogleTest builds the test's name from this string, so a case name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CraftQueue, ::testing::ValuesIn(kQueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The phone sees the server's queue after asking for it.
TEST(CraftQueueSync, ThePhoneCopiesTheServersPositions) {
    Crafting c(IC::Padded({{"Cloth", 100}}));
    c.Add("Bandage", 2);
    c.Add("Cloth Hood", 1);
    // A fresh bandage starts at 3 s, so a 2 on the phone shows that it received the running clock
    // and did not fill in the recipe's own time.
    c.ic.ServerCharacter().GetComponent<CraftManager>()->craftQueue[0].currCraftTime = 2;
    c.ic.SendRaw<InventorySync>("CmdSyncMyCraft", {});
    c.ic.Settle();
    const auto& phone = c.ic.PhoneCharacter().GetComponent<CraftManager>()->craftQueue;
    EXPECT_EQ(phone[0].currSlotCraftItemId, RecipeFor("Bandage").id);
    EXPECT_EQ(phone[0].currSlotAmountItems, 2);
    EXPECT_EQ(phone[0].currCraftTime, 2);
    EXPECT_EQ(phone[1].currSlotCraftItemId, RecipeFor("Cloth Hood").id);
    EXPECT_TRUE(!phone[2].Busy());
}

// Answers carry only what changed since the phone's last one; after each answer the phone's
// queue is what a full answer would make it, and a phone on another connection holds nothing.
// No slot is free, so the queue's clock changes only where a step changes it.
TEST(CraftQueueSync, ThePhoneFollowsEveryChangeOfTheQueue) {
    Crafting c(FullWith({{"Cloth", 100}}));
    // The changes run in order on one queue, each on top of the last, so moving or removing an
    // entry alters what the later ones test.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"first answer", [] {}},
        {"a new position", [&] { c.Add("Bandage", 2); }},
        {"a second recipe", [&] { c.Add("Cloth Hood", 1); }},
        {"nothing", [] {}},
        {"the head's clock", [&] { c.Server().craftQueue[0].currCraftTime = 2.5f; }},
        {"more of the head's recipe", [&] { c.Add("Bandage", 1); }},
        {"a later position set", [&] { c.Set(3, "Bandage", 9999); }},
        {"a cancelled position", [&] { c.Cancel(1); }},
        {"the queue moving up",
         [&] {
             // With positions 0 and 1 cancelled and 2 never used, the bandages set at 3 are what
             // is left to move up, and the wait gives the server time to do it.
             c.Cancel(0);
             c.ic.Settle(1.5);
         }},
    };
    const auto& phone = c.ic.PhoneCharacter().GetComponent<CraftManager>()->craftQueue;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        // The phone gets the queue by asking, so each change is followed by a request and two
        // frames for it and its answer.
        c.ic.SendRaw<InventorySync>("CmdSyncMyCraft", {});
        c.ic.Settle(2 * kFrame);
        const auto& server = c.Server().craftQueue;
        for (std::size_t i = 0; i < server.size(); ++i) {
            EXPECT_EQ(phone[i].currSlotCraftItemId, server[i].currSlotCraftItemId) << i;
            EXPECT_EQ(phone[i].currSlotAmountItems, server[i].currSlotAmountItems) << i;
        }
        // The phone holds whole seconds: the 2.5 set on the server is compared as 2.
        EXPECT_EQ(phone[0].currCraftTime, static_cast<int>(server[0].currCraftTime));
    }
    // A connection number that is not the owner's. The server must report every position as
    // lacking there, although the owner's phone has just received them all.
    const engine::ConnectionId other =
        c.ic.ServerCharacter().GetComponent<engine::NetworkIdentity>()->OwnerConnection() + 1;
    for (int i = 0; i < CraftManager::QueueSize; ++i) EXPECT_TRUE(c.Server().PhoneLacks(i, other));
}

// Any workbench level for the refusals, without placing a workbench.
class Workbench : public engine::Component, public WorkbenchZones {
public:
    int level = 0;
    int LevelAt(const engine::GameObject&) override { return level; }
};

struct Refusal {
    const char* name;
    int recipe;  // -1, or an id past the table
    int amount;
    int workbench = 0;
};
void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

// Enough of every resource for 1000 crafts of anything.
std::vector<Stack> Plenty() {
    std::vector<Stack> stacks;
    for (const char* item :
         {"Wood", "Stones", "Cloth", "Metal Fragments", "Scrap", "Charcoal", "Sulfur", "Gunpowder"})
        for (int i = 0; i < 3; ++i)
            stacks.push_back({item, AuthoredTables()->FindItemByName(item)->maximumAmount});
    return IC::Padded(stacks);
}

class CraftRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CraftRefusal, TakesNothingAndQueuesNothing) {
    const Refusal& r = GetParam();
    // The furnace case holds stones and wood only, so it is refused for its third resource and not
    // for an empty inventory.
    Crafting c(r.recipe == RecipeFor("Furnace").id ? IC::Padded({{"Stones", 200}, {"Wood", 100}})
                                                   : Plenty());
    // Installed before the request, so the level the server sees is the one given in the case. A
    // level not given is 0.
    auto& bench = c.ic.Server().CreateObject("Workbench").AddComponent<Workbench>();
    bench.level = r.workbench;
    WorkbenchZones::Install(bench, bench);
    const std::vector<Stack> before = IC::Stacks(c.ic.ServerInventory());
    c.AddId(r.recipe, r.amount);
    // Two more seconds, so that a craft started by mistake has time to change the inventory or the
    // queue or to leave something on the ground.
    c.ic.Settle(2);
    EXPECT_EQ(IC::Stacks(c.ic.ServerInventory()), before);
    EXPECT_EQ(c.Queue(), Q({}));
    EXPECT_TRUE(c.ic.ServerWorldItems().empty());
}

// Ids are indices into the table, so its size is the first id past the end. It has to stay above
// kRefusals, which reads it while being initialised.
const int kRecipes = static_cast<int>(AuthoredTables()->allCraftItems.size());
// Each row is meant to fail on one condition only. The code lock gets workbench level 2 so that
// research alone is lacking, and the gunpowder gets level 0 so that only the bench is.
const std::vector<Refusal> kRefusals = {
    {"NoRecipe", -1, 1},
    {"RecipePastTheTable", kRecipes, 1},
    {"NoCrafts", 0, 0},
    {"NegativeCrafts", 0, -3},
    {"MoreThanTheMenuSends", 0, 1001},
    {"NotResearched", RecipeFor("Code Lock").id, 1, 2},
    {"WorkbenchLevelNotReached", RecipeFor("Gunpowder").id, 1, 0},
    {"TooFewResources", RecipeFor("Furnace").id, 1},  // the fuel is missing
};
INSTANTIATE_TEST_SUITE_P(Requests, CraftRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// What the refusals hold back is let through once the condition is met: a shipped workbench
// placed beside the server's character puts it in the workbench's crafting zone.
TEST(CraftRefusal, AResearchedRecipeAtItsWorkbenchIsQueued) {
    Crafting c(Plenty());
    // Both workbenches are placed relative to the character, 40 and then 1.5 units along x, so
    // only the distance differs between the refused and the accepted request.
    const engine::Vec3 feet = c.ic.ServerCharacter().GetTransform().Position();
    engine::NetworkServer& server = engine::NetworkServer::Of(c.ic.Server());
    ASSERT_NE(server.Spawn("Deploy_Workbench1", feet + engine::Vec3(40, 0, 0), engine::Identity()),
              nullptr);
    c.Add("Gunpowder", 10);
    EXPECT_EQ(c.Queue(), Q({}));  // a workbench out of reach
    ASSERT_NE(
        server.Spawn("Deploy_Workbench1", feet + engine::Vec3(1.5f, 0, 0), engine::Identity()),
        nullptr);
    c.Add("Gunpowder", 10);
    // Sent before the recipe is researched and expected to be refused. The final queue proves it:
    // had this request counted, the code lock would stand at 2 and not 1.
    c.Add("Code Lock", 1);
    c.Server().AddID(RecipeFor("Code Lock").id);
    c.Add("Code Lock", 1);
    EXPECT_EQ(c.Queue(), Q({{"Gunpowder", 10}, {"Code Lock", 1}}));
}

// Units of each item: held, lying on the ground, in the queue as resources, or made.
std::map<std::string, long long> Ledger(Crafting& c) {
    // Counts what is in the inventory and on the ground, with finished results under their own
    // names. Resources tied up in the queue are not included; the test below adds them from the
    // queue's positions.
    std::map<std::string, long long> units;
    for (const Stack& stack : IC::Stacks(c.ic.ServerInventory()))
        if (!stack.item.empty()) units[stack.item] += stack.amount;
    for (const Item* item : c.ic.ServerWorldItems())
        if (item->item) units[item->item->itemName] += item->amount;
    return units;
}

TEST(CraftConservation, AddsCancelsAndTimeKeepEveryUnit) {
    // The sums below hold only while none of these results is a resource of another and none is in
    // the starting inventory; otherwise made units would be used up or counted as crafted without
    // being so.
    const std::vector<std::string> results = {"Rock", "Low Grade Fuel", "Bandage", "Building Plan",
                                              "Wooden Arrow"};
    std::vector<Stack> start = {{"Wood", 1000}, {"Wood", 700}, {"Stones", 900}, {"Cloth", 300}};
    // Three ordinary slots stay empty and apples take the rest, so results and refunds soon
    // compete for room.
    Crafting c(FullWith(start, 3));
    const auto initial = Ledger(c);
    std::mt19937 random(27);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(results.size()) - 1);
    // The ranges include amounts of zero and below and a position just outside either end, so
    // refused requests must keep the balance too.
    std::uniform_int_distribution<int> amount(-2, 40), position(-1, CraftManager::QueueSize);
    std::uniform_real_distribution<double> wait(0.2, 8);
    long long madeInAll = 0;
    for (int step = 0; step < 150; ++step) {
        // Half of the draws add, a quarter cancel and a quarter let between 0.2 and 8 s pass.
        switch (random() % 4) {
            case 0:
            case 1:
                c.Add(results[static_cast<std::size_t>(pick(random))], amount(random));
                break;
            case 2:
                c.Cancel(position(random));
                break;
            default:
                c.ic.Settle(wait(random));
                break;
        }
        auto now = Ledger(c);
        // Made crafts, from the results there are beyond the start.
        std::map<std::string, long long> used;
        // Reset on every step, because it is recounted from the units present. After the loop it
        // holds the last step's count.
        madeInAll = 0;
        for (const std::string& result : results) {
            const CraftInventory_Script& recipe = RecipeFor(result);
            const long long made = now[result];  // none at the start
            // Results arrive in whole crafts: fuel comes 4 at a time, so 8 units are two crafts
            // and stand for 40 wood and 2 cloth, while 6 would mean that part of one was lost.
            ASSERT_EQ(made % recipe.craftAmount, 0) << result << " at step " << step;
            madeInAll += made;
            for (const CraftResource& resource : recipe.craftResources)
                used[resource.craftObject->itemName] +=
                    made / recipe.craftAmount * resource.craftObjectAmount;
        }
        // Positions still waiting have already been paid for, so their cost counts as used: three
        // queued fuel crafts hold 60 wood.
        for (const ServerQueueSlot& p : c.Server().craftQueue)
            if (!!p.Busy())
                for (const CraftResource& resource :
                     AuthoredTables()->allCraftItems[p.currSlotCraftItemId]->craftResources)
                    used[resource.craftObject->itemName] +=
                        static_cast<long long>(p.currSlotAmountItems) * resource.craftObjectAmount;
        // What is left plus what was used must equal the start after every step. No recipe here
        // uses apples, so their number must not change at all.
        for (const char* resource : {"Wood", "Stones", "Cloth", "Apple"})
            ASSERT_EQ(now[resource] + used[resource], initial.at(resource))
                << resource << " at step " << step;
    }
    EXPECT_GT(madeInAll, 0);  // the queue ran
}

}  // namespace
}  // namespace game::test
