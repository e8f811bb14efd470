// A door's open state: who may flip it, who hears of it, and where its leaf stands on the
// server and on the phones, so that rays and the local character meet what players see.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/DoorInfo.hpp"
#include "tests/doors/DoorCluster.hpp"

namespace game::test {
namespace {

// Far is valid only in the test that builds three phones.
constexpr std::size_t Owner = 0, Stranger = 1, Far = 2;
const engine::Vec3 kDoorAt(0, 0, 4);
using Panel = ShowTargetHealth;

// Whether a ray through the doorway, beside the hinge, meets a solid collider.
bool DoorwayBlocked(engine::World& world) {
    // From z = 2 over 4 units to z = 6, so it crosses the door's place at z = 4. Triggers are
    // ignored because they stop nobody.
    return engine::PhysicsWorld::Of(world)
        .Raycast({0.3f, 1.3f, 2}, {0, 0, 1}, 4, engine::Layers::All, engine::TriggerQuery::Ignore)
        .has_value();
}

// Reads the animator's flag, not the leaf's position; DoorwayBlocked covers that. The phone must
// have a copy.
bool OpenOn(DoorCluster& c, std::size_t i, std::uint32_t door) {
    const engine::GameObject* copy = c.CopyOn(i, door);
    const engine::Animator* swing = copy->GetComponent<DoorInfo>()->animator.Get();
    return swing && swing->GetBool(DoorInfo::IsOpened);
}

TEST(DoorStateTest, OpeningReachesTheStreamingPlayersAndSwingsTheLeafEverywhere) {
    DoorCluster c(3);
    // Moved off before the door is spawned, so that this phone has no copy and misses the opening.
    // The assertion below makes sure of it.
    c.Nodes().MoveBody(Far, {-300, 0, 0});
    const std::uint32_t door = c.Spawn("Deploy_MetalDoor", kDoorAt, "account0");
    ASSERT_EQ(c.CopyOn(Far, door), nullptr);
    EXPECT_TRUE(DoorwayBlocked(c.Server()));
    EXPECT_TRUE(DoorwayBlocked(c.Phone(Owner)));

    c.AimAt(Owner, *c.CopyOn(Owner, door));
    c.Press(Owner, &Panel::InvertDoorState);
    // Gives the leaf time to finish its swing before the rays are cast.
    c.Run(1);
    EXPECT_TRUE(c.OnServer(door)->GetComponent<DoorInfo>()->open);
    EXPECT_TRUE(OpenOn(c, Owner, door));
    EXPECT_TRUE(OpenOn(c, Stranger, door));
    EXPECT_FALSE(DoorwayBlocked(c.Server()));
    EXPECT_FALSE(DoorwayBlocked(c.Phone(Stranger)));
    // The swing moved the leaf's collider, so the aim is worked out again before the button's
    // label is read.
    c.AimAt(Owner, *c.CopyOn(Owner, door), 2.5f);
    EXPECT_EQ(c.Panel(Owner).OpenBtn->GetComponentInChildren<engine::Text>(true)->text,
              "Close Door");

    // A player who comes near later sees it open.
    c.Nodes().MoveBody(Far, {-3, 0, 0});
    c.Run(1);
    ASSERT_NE(c.CopyOn(Far, door), nullptr);
    EXPECT_TRUE(OpenOn(c, Far, door));
    EXPECT_FALSE(DoorwayBlocked(c.Phone(Far)));
}

TEST(DoorStateTest, TheLocalCharacterPassesOnlyAnOpenDoor) {
    DoorCluster c(1);
    const std::uint32_t door = c.Spawn("Deploy_WoodenDoor", kDoorAt);
    engine::GameObject& body = c.Own(Owner);
    auto& capsule = *body.GetComponent<engine::CharacterController>();
    capsule.SetEnabled(true);
    // Closed comes first because both passes use the same door and nothing closes it again.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        // The controller is off while the body is being placed and on only for the walk.
        capsule.SetEnabled(false);
        c.Nodes().MoveBody(Owner, {0.3f, 0, 0});
        if (open) {
            c.AimAt(Owner, *c.CopyOn(Owner, door));
            c.Press(Owner, &Panel::InvertDoorState);
            c.Run(1);
        }
        c.Nodes().MoveBody(Owner, {0.3f, 0, 2});
        capsule.SetEnabled(true);
        // Forty moves of 0.1 make 4 units, from z = 2 to z = 6 through a free doorway. A closed
        // door at z = 4 keeps the body short of 5.
        for (int step = 0; step < 40; ++step) {
            capsule.Move({0, 0, 0.1f});
            c.Nodes().Cluster().Step();
        }
        EXPECT_EQ(body.GetTransform().Position().z > 5, open);
    }
}

TEST(DoorStateTest, AStrangerCannotOpenALockedDoor) {
    DoorCluster c(2);
    const std::uint32_t door = c.Spawn("Deploy_WoodenDoor", kDoorAt, "account0");
    DoorInfo& info = *c.OnServer(door)->GetComponent<DoorInfo>();
    // The lock is set directly on the server's record, with its owner introduced as well. The raw
    // command then leaves out the panel, so the refusal is the server's.
    info.haveCodeLock = true;
    info.codeLockOwner = c.Account(Owner);
    info.Introduce(c.Account(Owner));
    c.Send(Stranger, "CmdSendOpenCloseDoorMethod", door);
    c.Run(0.5);
    EXPECT_FALSE(info.open);
    EXPECT_FALSE(OpenOn(c, Stranger, door));
    // The same command from an introduced player works, which shows that the lock caused the
    // refusal before.
    c.Send(Owner, "CmdSendOpenCloseDoorMethod", door);
    c.Run(0.5);
    EXPECT_TRUE(info.open);
    EXPECT_TRUE(OpenOn(c, Stranger, door));
}

}  // namespace
}  // namespace game::test
