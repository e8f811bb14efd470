// The hit button's weapon logic on the owner's phone, on a simulated clock against the server:
// bursts, cooldowns, the bow's draw and the throw arc.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Arrow.hpp"
#include "game/player/HitMaker.hpp"
#include "game/player/MCAdditionController.hpp"
#include "tests/ranged/Gunfight.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// The shooter's hit button, aiming along +x from its eye.
HitMaker& Trigger(Gunfight& fight) {
    engine::World& phone = fight.Phone(Gunfight::Shooter);
    auto* character = fight.CopyOn(Gunfight::Shooter, Gunfight::Shooter);
    engine::GameObject& aim = phone.CreateObject("Aim");
    aim.GetTransform().SetPosition(Vec3(0, 1.5f, 0));
    // A quarter turn about y takes the forward axis from +z to +x, the line on which Gunfight
    // lines up its players.
    aim.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    engine::GameObject& hand = phone.CreateObject("Hand");
    hand.GetTransform().SetPosition(Vec3(0.3f, 1.5f, 0.3f));
    hand.GetTransform().SetRotation(aim.GetTransform().Rotation());
    HitMaker& maker = phone.CreateObject("HitButton").AddComponent<HitMaker>();
    // The button is created bare, so the references it works through are taken from the character
    // on the shooter's own phone. The character gets its link back to the button below.
    maker.anim = character->anim;
    maker.inventoryManager = character->inventoryManager;
    maker.quickslotInventory = character->quickslotInventory;
    maker.mobileCharacterController = character;
    maker.raycastOrigin = &aim;
    maker.startTransform = &hand;
    character->hitMaker = &maker;
    if (auto* addition = character->mCAdditionController.Get()) addition->canShoot = true;
    return maker;
}

TEST(WeaponLogicTest, ABurstFiresTheLoadedRoundsOnlyATenthOfASecondApart) {
    Gunfight fight(1, "Custom SMG");
    fight.Weapon().ammo = 5;
    fight.ServerInventory().InventoryOneUpdate();
    // The phone has to learn of the five rounds before the press, because the burst's length is
    // fixed when it starts.
    fight.Settle();
    HitMaker& maker = Trigger(fight);
    maker.PressHitButton();
    // The server refills meanwhile: the burst still ends after the five it started with.
    fight.Weapon().ammo = 24;
    fight.Settle(0.25);
    // Shots at 0, 0.1 and 0.2 seconds take 24 down to 21; 22 allows for the last one still being
    // on its way.
    EXPECT_GE(fight.Weapon().ammo, 21);
    EXPECT_LE(fight.Weapon().ammo, 22);
    fight.Settle(2);
    // 24 less the five rounds of the burst. A burst that followed the refill would have gone on
    // below 19.
    EXPECT_EQ(fight.Weapon().ammo, 19);
}

TEST(WeaponLogicTest, HidingTheHeldItemStopsABurst) {
    Gunfight fight(1, "Custom SMG");
    HitMaker& maker = Trigger(fight);
    maker.PressHitButton();
    fight.Settle(0.15);
    fight.CopyOn(Gunfight::Shooter, Gunfight::Shooter)
        ->GetGameObject()
        .GetComponent<QuickslotInventory>()
        ->HideItemInHand();
    // Shots already sent may still reach the server after the item is hidden, so the count is read
    // only once they have landed.
    fight.Settle(0.2);
    const int left = fight.Weapon().ammo;
    fight.Settle(1);
    EXPECT_EQ(fight.Weapon().ammo, left);
    // The magazine holds 24, and the 0.15 seconds before hiding leave room for three shots at
    // most.
    EXPECT_GE(left, 24 - 3);
}

TEST(WeaponLogicTest, APressDuringTheRevolversWaitFiresNothing) {
    Gunfight fight(1, "Revolver");
    HitMaker& maker = Trigger(fight);
    maker.PressHitButton();
    maker.ReleaseHitButton();
    // No time has passed since the first press, so this one falls into the wait. The 7 below shows
    // that only one of the two presses cost a round.
    maker.PressHitButton();
    EXPECT_TRUE(
        fight.Phone(Gunfight::Shooter).GetLog().Contains("Cannot shoot yet, wait for cooldown."));
    fight.Settle(0.1);
    EXPECT_EQ(fight.Weapon().ammo, 7);
    // With the 0.1 seconds above, 0.3 seconds have gone by since the shot, enough for the next
    // press to fire.
    fight.Settle(0.2);
    maker.PressHitButton();
    fight.Settle(0.1);
    EXPECT_EQ(fight.Weapon().ammo, 6);
}

TEST(WeaponLogicTest, ShotgunPelletsScatterWithinTheAimCone) {
    Gunfight fight(1, "Double Barrel Shotgun");
    HitMaker& maker = Trigger(fight);
    const Vec3 forward(1, 0, 0);
    for (int i = 0; i < 200; ++i) {
        const Vec3 pellet = maker.GetSpreadDirection(4);
        // Rounding can push the dot product just above 1, where acos gives no number; hence the
        // cap.
        const float off = glm::degrees(std::acos(std::min(1.0f, glm::dot(pellet, forward))));
        // The bound is for 4 degrees on two axes at once: 4 × √2, about 5.66 degrees off the
        // centre, plus a little for rounding.
        EXPECT_LE(off, 4 * std::sqrt(2.0f) + 0.01f);
        EXPECT_NEAR(glm::length(pellet), 1, 1e-4f);
    }
}

TEST(WeaponLogicTest, TheDrawDecidesTheArrowsDamage) {
    struct Case {
        double drawn;
        int damage;  // of the bow's 40
    };
    // The damage runs from 40 × 0.85 = 34 for an undrawn bow to 40 × 1.15 = 46 for a long draw,
    // with the plain 40 at half a second. The check allows a point either way.
    for (const Case c : {Case{0, 34}, Case{0.5, 40}, Case{1.2, 46}}) {
        Gunfight fight(1, "Wooden Bow", 10);
        HitMaker& maker = Trigger(fight);
        maker.StartAiming();
        if (c.drawn > 0) fight.Settle(c.drawn);
        maker.ShootArrow();
        const engine::GameObject* made = fight.Phone(Gunfight::Shooter).FindObject("Arrow");
        ASSERT_TRUE(made) << c.drawn;
        EXPECT_NEAR(made->GetComponent<Arrow>()->damage, c.damage, 1) << c.drawn;
        // The shot puts the coefficient back to rest, so one arrow's draw does not carry over to
        // the next.
        EXPECT_FLOAT_EQ(maker.damageCoefficient, HitMaker::RestCoefficient);
    }
}

TEST(WeaponLogicTest, TheServerThrowsTheArcThePhoneDrew) {
    struct Case {
        const char* what;
        bool blockedHand;  // a wall between the aim origin and the hand
    };
    const Case cases[] = {{"a free arc", false}, {"a blocked hand", true}};
    for (const Case& c : cases) {
        Gunfight fight(1, "Homemade Grenade");
        HitMaker& maker = Trigger(fight);
        if (c.blockedHand)
            for (engine::World* world : {&fight.Server(), &fight.Phone(Gunfight::Shooter)}) {
                engine::GameObject& wall = world->CreateObject("Wall");
                wall.SetLayer(engine::Layers::Block);
                wall.GetTransform().SetPosition(Vec3(0.15f, 1.5f, 0.15f));
                wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(0.1f, 0.1f, 0.1f));
            }
        fight.Settle(0.05);
        maker.CalculateTrajectory();
        const std::vector<Vec3> arc = maker.GetTrajectory1Points();
        // A blocked hand cuts the arc down to two points, and the server has to accept that short
        // list as well.
        if (c.blockedHand)
            EXPECT_EQ(arc.size(), 2u) << c.what;
        else
            EXPECT_GT(arc.size(), 2u) << c.what;
        // Sent as a raw command rather than through the button, so the server gets exactly the
        // points checked above.
        fight.Nodes().SendRaw<InventorySync>(Gunfight::Shooter, "CmdSpawnGrenade",
                                             Args(PointList(arc)));
        fight.Settle(0.1);
        EXPECT_TRUE(fight.Server().FindObject("HomeMadeGrenade")) << c.what;
        // Spare counts the grenade held in slot 0 too, so zero means the throw used it up.
        EXPECT_EQ(fight.Spare("Homemade Grenade"), 0) << c.what;
    }
}

}  // namespace
}  // namespace game::test
