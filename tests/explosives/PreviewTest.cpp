// The satchel charge's placement preview on the owner's phone, switched by the hot bar, and the
// throw it sends.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/player/Explosion.hpp"
#include "game/player/ExplosivesPlacementController.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/explosives/ThrowSite.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// Prepares A's phone for aiming: two satchels in slot 0, a camera at eye height, and that camera
// handed to the placement controller. A test selects the slot, turns the eye with Look, and then
// reads the controller's trajectory and target.
struct Preview {
    Preview() {
        site.Give(0, "Satchel Charge", 2);
        eye = &site.Phone(ThrowSite::A).CreateObject("Eye").AddComponent<engine::Camera>();
        eye->GetTransform().SetPosition(Vec3(0, 1.6f, 0));
        controller()._mainCamera = eye;
        // As the owner's start does: its own rays leave its body and hit boxes out.
        engine::GameObject& body = *site.Nodes().Body(ThrowSite::A);
        body.SetLayer(engine::Layers::IgnoreRaycast);
        for (HitBox* box : body.GetComponentsInChildren<HitBox>(true))
            box->GetGameObject().SetLayer(engine::Layers::IgnoreRaycast);
    }
    ExplosivesPlacementController& controller() {
        return *site.Nodes().Body(ThrowSite::A)->GetComponent<ExplosivesPlacementController>();
    }
    // The direction is made unit length because the look-at function expects that, and it must not
    // point straight up or down, parallel to the up vector. The short run lets the controller
    // follow the new view.
    void Look(const Vec3& forward) {
        eye->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(forward), Vec3(0, 1, 0)));
        site.Run(0.2);
    }
    engine::GameObject& PreviewCharge() { return *controller().explosiveOnScene; }

    ThrowSite site;
    engine::Camera* eye = nullptr;
};

}  // namespace

// Follows one aim from the phone to the server: the preview finds the wall, lies on its face, and
// the throw yields a single charge stuck to the same wall.
TEST(SatchelPreview, LiesOnTheWallItAimsAtAndTheThrowSticksThere) {
    Preview p;
    p.site.Spawn("Block_Foundation", {0, 0.5f, 4.5f});
    engine::GameObject& wall = p.site.Spawn("Block_Wall", {0, 2.5f, 3});  // its face at z = 2.9
    // The phone holds its own copy of the wall, so the two can't be compared by address; the net
    // id links them.
    const std::uint32_t wallId = wall.GetComponent<engine::NetworkIdentity>()->NetId();
    p.site.Select(0);
    // A rise of 0.577 per unit forward aims about 30 degrees up.
    p.Look(Vec3(0, 0.577f, 1));

    ExplosivesPlacementController& c = p.controller();
    ASSERT_TRUE(c.Enabled());
    ASSERT_TRUE(c.targetAttachedObject);
    // The object that was met may be a child of the block, so the identity is searched for
    // upwards.
    const auto* copy = c.targetAttachedObject->GetComponentInParent<MyNetworkIdentity>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->netId, wallId);
    const engine::Transform& lying = p.PreviewCharge().GetTransform();
    EXPECT_NEAR(lying.Position().z, 2.9f, 0.01f);
    // The preview faces out of the wall, back towards the thrower, to within about 2.6 degrees.
    EXPECT_GT(glm::dot(lying.Forward(), Vec3(0, 0, -1)), 0.999f);
    EXPECT_EQ(c.Trajectory().back(), lying.Position());

    // The throw animation's event sends what the preview shows.
    p.site.Nodes()
        .Body(ThrowSite::A)
        ->GetComponent<MobileCharacterController>()
        ->GlobalExplosiveThrow();
    // Long enough for the command to reach the server, and well short of the fuse, so the charge
    // is still there to be counted.
    p.site.Run(0.5);
    const auto charges = p.site.Server().FindObjectsOfType<Explosion>(true);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0]->targetAttachedObject.Get(), &wall);
}

// With no block spawned, the view up and backwards finds no target. The preview still lies at the
// end of the arc, but sending is refused and both satchels remain.
TEST(SatchelPreview, AnArcThatMeetsNothingThrowsNothingAndAnotherItemParksThePreview) {
    Preview p;
    p.site.Select(0);
    p.Look(Vec3(0, 0.7f, -0.7f));
    ExplosivesPlacementController& c = p.controller();
    ASSERT_EQ(c.Trajectory().size(), 51u);
    // The arc starts with its first point twice.
    EXPECT_EQ(c.Trajectory()[0], c.Trajectory()[1]);
    EXPECT_FALSE(c.targetAttachedObject);
    EXPECT_EQ(p.PreviewCharge().GetTransform().Position(), c.Trajectory().back());
    auto& sync = *p.site.Nodes().Body(ThrowSite::A)->GetComponent<InventorySync>();
    EXPECT_FALSE(c.SendThrow(sync));

    // Slot 1 was given nothing, so the satchel leaves the hand; the controller switches off and
    // its preview moves to the origin.
    p.site.Select(1);
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(p.PreviewCharge().GetTransform().Position(), Vec3(0));
    p.site.Select(0);
    EXPECT_EQ(p.PreviewCharge().GetTransform().Position(), c.Trajectory().back());
    // Makes sure the arc's end is not itself the origin, or the check above would also pass with a
    // parked preview.
    EXPECT_NE(p.PreviewCharge().GetTransform().Position(), Vec3(0));
    // Gives a command sent by mistake time to arrive before the server's charges are counted.
    p.site.Run(0.5);
    EXPECT_TRUE(p.site.Server().FindObjectsOfType<Explosion>(true).empty());
    EXPECT_EQ(ThrowSite::Held(p.site.ServerInventory(), "Satchel Charge"), 2);
}

}  // namespace game::test
