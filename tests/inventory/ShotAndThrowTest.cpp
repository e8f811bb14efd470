// What a bow shot and a throw cost, sent as the owner's phone sends them: the server pays with
// its own slots and makes the flight only for a throw it could pay for.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Explosion.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/inventory/InventoryCluster.hpp"

namespace game::test {
namespace {

using IC = InventoryCluster;
using engine::Vec3;

struct BowCase {
    const char* name;
    std::vector<Stack> before;  // the hot bar's slot 0 is selected
    std::string ammoItemName;
    std::vector<Stack> after;
};

// An arrow is paid when the selected slot holds the bow and the named item is that bow's own
// ammunition. In the backpack case the bow sits in slot 6, behind the Rock and five empty slots,
// so the selected slot 0 holds the Rock and all 10 arrows stay.
const BowCase BowCases[] = {
    {"TheHeldBowShootsOneOfItsArrows",
     {{"Wooden Bow", 1, 150}, {"Wooden Arrow", 10}},
     "Wooden Arrow",
     {{"Wooden Bow", 1, 150}, {"Wooden Arrow", 9}}},
    {"OnlyItsOwnAmmunition",
     {{"Wooden Bow", 1, 150}, {"Pistol Bullet", 10}},
     "Pistol Bullet",
     {{"Wooden Bow", 1, 150}, {"Pistol Bullet", 10}}},
    {"ABowInTheBackpackShootsNothing",
     {{"Rock", 1, 50}, {}, {}, {}, {}, {}, {"Wooden Bow", 1, 150}, {"Wooden Arrow", 10}},
     "Wooden Arrow",
     {{"Rock", 1, 50}, {}, {}, {}, {}, {}, {"Wooden Bow", 1, 150}, {"Wooden Arrow", 10}}},
    {"ArrowsWithoutABow", {{"Wooden Arrow", 10}}, "Wooden Arrow", {{"Wooden Arrow", 10}}},
};

class BowShot : public ::testing::TestWithParam<BowCase> {};

TEST_P(BowShot, TakesOneArrowOfTheBowInTheHand) {
    const BowCase& c = GetParam();
    IC ic;
    ic.SetSlots(c.before);
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle();
    // The selection is made on the phone and has to reach the server before the shot, hence the
    // Settle that follows.
    ic.PhoneCharacter().GetComponent<QuickslotInventory>()->ClickAndSelectSlot(0);
    ic.Settle();
    // The shot's path, then the end of the shot that pays its arrow.
    std::vector<Vec3> path;
    // Ten points 2.5 apart along x, from 0 to 22.5, at a height of 1.5 above the server's copy of
    // the character.
    for (int i = 0; i < 10; ++i)
        path.push_back(ic.ServerCharacter().GetTransform().Position() + Vec3(2.5f * i, 1.5f, 0));
    ic.SendRaw<MobileCharacterController>("CmdSpawnArrow", Args(PointList(path)));
    ic.Settle();
    // The payment is a command separate from the path. It names the ammunition, which the server
    // has to compare with the bow in its own slot.
    ic.SendRaw<InventorySync>("CmdBowShot", Args(c.ammoItemName));
    ic.Settle();
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(c.after));
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), IC::Padded(c.after));
}

INSTANTIATE_TEST_SUITE_P(Inventory, BowShot, ::testing::ValuesIn(BowCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Throw { Grenade, Satchel };

// One throw as a phone could ask for it. A path of nullopt sends no list at all, which differs
// from a list with too few points.
struct ThrowCase {
    const char* name;
    Throw kind;
    std::vector<Stack> before;
    std::optional<std::vector<Vec3>> path;  // relative to the server's copy of the thrower
    engine::Quat rotation = engine::Identity();
    std::uint32_t target = 1;
    bool thrown;  // the flight is made and one unit paid
};

// A straight line of points 2 apart along z: Arc(3) has z offsets 0, 2 and 4 from `start`.
std::vector<Vec3> Arc(std::size_t points, Vec3 start = Vec3(0, 1.5f, 0)) {
    std::vector<Vec3> arc;
    for (std::size_t i = 0; i < points; ++i)
        arc.push_back(start + Vec3(0, 0, 2.0f * static_cast<float>(i)));
    return arc;
}

// Takes the arc by value, so the caller's points stay as they were. `at` must be below the arc's
// size, as it is not checked.
std::vector<Vec3> With(std::vector<Vec3> arc, std::size_t at, Vec3 point) {
    arc[at] = point;
    return arc;
}

const std::vector<Stack> kGrenades = {{"Homemade Grenade", 2}};
// The charge in the hand (slot 0 is selected).
const std::vector<Stack> kCharges = {{"Satchel Charge", 2}, {"Wood", 1}};

// The length limits are tried on both sides: 2 and 128 points fly, 1 and 129 do not. Starts 30 and
// 20 away from the thrower are refused, as is NaN in a point or in the rotation. The target does
// not decide whether a charge flies: 0, 1 and 7 all do. NoGrenadeNoThrow and NoChargeNoThrow hold
// the other kind of explosive, so having some explosive is not enough.
const ThrowCase ThrowCases[] = {
    {"AGrenadeFlies", Throw::Grenade, kGrenades, Arc(10), engine::Identity(), 1, true},
    {"AShortestArc", Throw::Grenade, kGrenades, Arc(2), engine::Identity(), 1, true},
    {"TheLongestArc", Throw::Grenade, kGrenades, Arc(128), engine::Identity(), 1, true},
    {"NoGrenadeNoThrow", Throw::Grenade, kCharges, Arc(10), engine::Identity(), 1, false},
    {"OnePointIsNoArc", Throw::Grenade, kGrenades, Arc(1), engine::Identity(), 1, false},
    {"NoPath", Throw::Grenade, kGrenades, std::nullopt, engine::Identity(), 1, false},
    {"TooLongAnArc", Throw::Grenade, kGrenades, Arc(129), engine::Identity(), 1, false},
    {"AnArcFarFromTheThrower", Throw::Grenade, kGrenades, Arc(10, Vec3(0, 1.5f, 30)),
     engine::Identity(), 1, false},
    {"APointThatIsNoPoint", Throw::Grenade, kGrenades, With(Arc(10), 4, Vec3(NAN, 0, 0)),
     engine::Identity(), 1, false},
    {"ASatchelChargeFlies", Throw::Satchel, kCharges, Arc(10), engine::Identity(), 1, true},
    {"ATargetOfZeroIsNone", Throw::Satchel, kCharges, Arc(10), engine::Identity(), 0, true},
    {"AnotherTargetStillThrows", Throw::Satchel, kCharges, Arc(10), engine::Identity(), 7, true},
    {"NoChargeNoThrow", Throw::Satchel, kGrenades, Arc(10), engine::Identity(), 1, false},
    {"ARotationThatIsNone", Throw::Satchel, kCharges, Arc(10), engine::Quat(NAN, 0, 0, 1), 1,
     false},
    {"AChargeFarFromTheThrower", Throw::Satchel, kCharges, Arc(3, Vec3(20, 0, 0)),
     engine::Identity(), 1, false},
};

class ThrowItem : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ThrowItem, FliesEverywhereOnlyWhenPaidFor) {
    const ThrowCase& c = GetParam();
    IC ic(2);
    const Vec3 thrower = ic.ServerCharacter().GetTransform().Position();
    // The second phone watches from near by.
    ic.MoveCharacter(thrower + Vec3(10, 0, 0), 1);
    ic.SetSlots(c.before);
    ic.ServerInventory().InventoryOneUpdate();
    ic.Settle(0.5);
    // A throw leaves from the hand.
    ic.PhoneCharacter().GetComponent<QuickslotInventory>()->ClickAndSelectSlot(0);
    ic.Settle(0.5);
    // The table's points are relative to the thrower. They are shifted on a copy, because the case
    // is const, and a missing path stays missing.
    std::optional<std::vector<Vec3>> path = c.path;
    if (path)
        for (Vec3& point : *path) point += thrower;
    if (c.kind == Throw::Grenade) {
        ic.SendRaw<InventorySync>("CmdSpawnGrenade", Args(PointList(path)));
    } else {
        ic.SendRaw<InventorySync>("CmdSpawnExplosive", Args(PointList(path), c.rotation, c.target));
    }
    ic.Settle();
    const std::string item = c.kind == Throw::Grenade ? "Homemade Grenade" : "Satchel Charge";
    std::vector<Stack> after = c.before;
    // One unit of the thrown item is taken and the rest is untouched: {Satchel Charge 2, Wood 1}
    // becomes {Satchel Charge 1, Wood 1}. A refused throw leaves everything as it was.
    for (Stack& stack : after)
        if (stack.item == item && c.thrown) --stack.amount;
    EXPECT_EQ(IC::Stacks(ic.ServerInventory()), IC::Padded(after));
    EXPECT_EQ(IC::Stacks(ic.PhoneInventory()), IC::Padded(after));
    // The flight is the explosive itself (the hand shows a model of the same name).
    for (engine::World* world : {&ic.Server(), &ic.Phone(0), &ic.Phone(1)})
        EXPECT_EQ(world->FindObjectsOfType<Explosion>(true).size(), c.thrown ? 1u : 0u)
            << static_cast<int>(world->GetRole());
}

INSTANTIATE_TEST_SUITE_P(Inventory, ThrowItem, ::testing::ValuesIn(ThrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
