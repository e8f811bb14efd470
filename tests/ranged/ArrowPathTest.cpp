// A bow's arrow path: the server flies a copy on the other phones, keeps the path open for one
// hit near it, and charges the arrow it owes exactly once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/player/HitMaker.hpp"
#include "tests/ranged/Gunfight.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;
using engine::Vec3;
// The third phone, neither shooter nor target; it exists only in fights started with three.
constexpr std::size_t Observer = 2;

// The bow's path from the shooter's eye along +x, as the phone computes it.
std::vector<Vec3> BowPath(Gunfight& fight, const Vec3& offset = Vec3(0)) {
    // The helper object is made on the shooter's own phone, so the points come from the client's
    // calculation and the server has to judge them by itself.
    engine::GameObject& bow = fight.Phone(Gunfight::Shooter).CreateObject("PathMaker");
    const HitMaker& maker = bow.AddComponent<HitMaker>();
    // `offset` shifts the start and leaves the velocity of 50 along +x alone, so the curve keeps
    // its shape and only its place changes.
    return maker.CalculateArrowTrajectory(Vec3(0, 1.5f, 0) + offset, Vec3(1, 0, 0) * 50.0f);
}

void ShootPath(Gunfight& fight, const std::vector<Vec3>& path) {
    fight.Send<MCC>("CmdSpawnArrow", PointList(path));
}

// Reports the end of a bow shot with the arrow's name; it carries no path, so the server has to
// match it to one that is still owed.
void EndShot(Gunfight& fight) {
    fight.Send<InventorySync>("CmdBowShot", std::string("Wooden Arrow"));
}

TEST(ArrowPathTest, ThePhonesPathHasAPointEach50ms) {
    Gunfight fight(1, "Wooden Bow");
    const std::vector<Vec3> path = BowPath(fight);
    ASSERT_EQ(path.size(), 100u);
    // At a speed of 50, a step of 0.05 s covers 50 × 0.05 = 2.5 along x.
    EXPECT_NEAR(path[1].x - path[0].x, 2.5f, 1e-4f);
    EXPECT_LT(path.back().y, path.front().y);
}

TEST(ArrowPathTest, TheCopyFliesOnOtherPhonesOnly) {
    Gunfight fight(3, "Wooden Bow");
    ShootPath(fight, BowPath(fight));
    ASSERT_TRUE(fight.Nodes().Cluster().AdvanceUntil([&] {
        return fight.Phone(Gunfight::Target).FindObject("Arrow") &&
               fight.Phone(Observer).FindObject("Arrow");
    }));
    // Checked only after the other two phones have their copy, so the absence here is not just a
    // message still on its way.
    EXPECT_FALSE(fight.Phone(Gunfight::Shooter).FindObject("Arrow"));
    // It is gone 4 s after it started.
    fight.Settle(4.1);
    EXPECT_FALSE(fight.Phone(Observer).FindObject("Arrow"));
}

// Each case gets a new fight with ten arrows, so the number left shows exactly how many paths were
// charged.
TEST(ArrowPathTest, EachAcceptedPathCostsOneArrow) {
    struct Case {
        const char* what;
        std::function<void(Gunfight&)> act;
        int arrows;  // of 10, once every path has closed
    };
    const Case cases[] = {
        {"the shot's end pays its path",
         [](Gunfight& f) {
             ShootPath(f, BowPath(f));
             f.Settle();
             EndShot(f);
         },
         9},
        {"an unpaid path is charged when it closes", [](Gunfight& f) { ShootPath(f, BowPath(f)); },
         9},
        {"a shot's end without a path pays nothing", [](Gunfight& f) { EndShot(f); }, 10},
        {"the next path charges the one still owed",
         [](Gunfight& f) {
             // The first path is accepted and stays unpaid. The second comes after 1.1 s, past the
             // bow's rate, and charges the first: 10 becomes 9. The first EndShot pays for the
             // second path, leaving 8, and the last one finds nothing owed.
             ShootPath(f, BowPath(f));
             f.Settle(1.1);
             ShootPath(f, BowPath(f));
             f.Settle();
             EXPECT_EQ(f.Spare("Wooden Arrow"), 9);
             EndShot(f);
             EndShot(f);
         },
         8},
        {"a second path within the bow's rate is refused",
         [](Gunfight& f) {
             // The first path is still charged when it closes, so 9 are left; 8 would mean that
             // the second had been taken as well.
             ShootPath(f, BowPath(f));
             f.Settle(0.3);
             ShootPath(f, BowPath(f));
         },
         9},
        {"a path off the bow's arc is refused",
         [](Gunfight& f) {
             std::vector<Vec3> path = BowPath(f);
             // Only one point in the middle is moved, so checking just the start or the end of the
             // path would miss it.
             path[10] += Vec3(0, 0, 60);
             ShootPath(f, path);
         },
         10},
        {"a path starting away from the archer is refused",
         [](Gunfight& f) { ShootPath(f, BowPath(f, Vec3(0, 0, 20))); }, 10},
        {"a path without its bow in the hand is refused",
         [](Gunfight& f) {
             // The path itself is a good one, as BowPath does not look at the hand; what is wrong
             // is the item held when it arrives.
             f.Hold("Rock");
             ShootPath(f, BowPath(f));
         },
         10},
        {"no point is no path", [](Gunfight& f) { ShootPath(f, {}); }, 10},
    };
    for (const Case& c : cases) {
        Gunfight fight(2, "Wooden Bow", 10);
        c.act(fight);
        // Long enough for an open path to close, so an arrow still owed has been charged before
        // the count.
        fight.Settle(4.5);
        EXPECT_EQ(fight.Spare("Wooden Arrow"), c.arrows) << c.what;
    }
}

TEST(ArrowPathTest, ThePathTakesOneHitNearItWithinTheBowsBounds) {
    struct Case {
        const char* what;
        std::vector<int> reports;
        Vec3 target;
        float health;
    };
    // (int)(0.85 × 40) × 2 = 68 to the head; at most (int)(2 × (int)(1.15 × 40)) = 92, and a
    // point of slack.
    const Case cases[] = {
        {"a head hit", {68}, Vec3(10, 0, 0), 32},
        {"one hit per path", {34, 34}, Vec3(10, 0, 0), 66},
        {"the most an arrow deals", {93}, Vec3(10, 0, 0), 7},
        {"more than an arrow deals", {94}, Vec3(10, 0, 0), 100},
        {"a target away from the path", {34}, Vec3(10, 0, 30), 100},
    };
    for (const Case& c : cases) {
        Gunfight fight(2, "Wooden Bow", 10);
        // At x = 10 the target stands along the flight, four steps of 2.5 from the start; with z =
        // 30 it is far to the side.
        fight.Nodes().MoveBody(Gunfight::Target, c.target);
        ShootPath(fight, BowPath(fight));
        // Lets the path reach the server and open before hits are reported against it.
        fight.Settle(0.1);
        // The reports go out back to back while the path is open. With {34, 34} only the first
        // counts, so health ends at 100 - 34 = 66 and not at 32.
        for (int dmg : c.reports)
            fight.Send<MCC>("CmdIntermediary", dmg, fight.Id(Gunfight::Target),
                            std::string("Player0 kill"));
        fight.Settle();
        EXPECT_FLOAT_EQ(fight.Record(Gunfight::Target).health, c.health) << c.what;
    }
}

}  // namespace
}  // namespace game::test
