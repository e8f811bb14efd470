// Code locks end to end: who sees which door button, installing, entering and removing a lock
// on the shipped door, and the server's answers to what a modified client sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "tests/doors/DoorCluster.hpp"

namespace game::test {
namespace {

// These are phone indexes and also account numbers: Account(0) is "account0", so a door spawned
// for "account0" belongs to the player on phone Owner.
constexpr std::size_t Owner = 0, Stranger = 1;
const engine::Vec3 kDoorAt(0, 0, 4);
using Panel = ShowTargetHealth;

// IntArray can also hold std::nullopt, so an empty list of digits and an absent array are two
// different things to send, and the table of modified-client calls tries both.
IntArray Code(std::vector<std::int32_t> digits) {
    return digits;
}

// Each test gets a fresh cluster, but the rows of a table share one. A row therefore has to undo
// what it changed: its door, the hammer, positions and notices.
class CodeLockTest : public ::testing::Test {
public:
    DoorCluster c{2};

    DoorInfo& Door(std::uint32_t id) { return *c.OnServer(id)->GetComponent<DoorInfo>(); }
    // Leaves both phones aimed at the new door, so a Press may follow directly. Both must be near
    // enough to have streamed the door, because their copies are used without a null check.
    std::uint32_t MakeDoor(const std::string& owner) {
        const std::uint32_t id = c.Spawn("Deploy_WoodenDoor", kDoorAt, owner);
        for (std::size_t i : {Owner, Stranger}) c.AimAt(i, *c.CopyOn(i, id));
        return id;
    }
    // What phone i's door panel shows: add, open, enter, remove (all false when it is hidden).
    std::array<bool, 4> Buttons(std::size_t i) {
        const Panel& p = c.Panel(i);
        // A hidden door panel counts as four hidden buttons, whatever the buttons' own flags say;
        // the empty braces yield four times false.
        if (!IsShown(p.DoorPanel)) return {};
        return {IsShown(p.addCodeLockBtn), IsShown(p.OpenBtn), IsShown(p.EnterCodeBtn),
                IsShown(p.RemoveCodeBtn)};
    }
    // False both for a missing lock model and for an inactive one. Phone i must have a copy of the
    // door.
    bool LockShownOn(std::size_t i, std::uint32_t id) {
        engine::GameObject* model =
            c.CopyOn(i, id)->GetComponent<ObjectInfo>()->codeLockModel.Get();
        return model && model->ActiveSelf();
    }
    // Changes only the phone's animator. The server's idea of what is in the hand stays as it was,
    // so this can bring up the remove button but does not prepare a removal; HoldHammer does that.
    void HammerOnPhone(std::size_t i, bool held) {
        // What the phone's hot bar does when the hammer comes into the hand.
        c.Own(i).GetComponent<engine::Animator>()->SetBool("BHamInHand", held);
    }
    // Goes through the owner's panel as a player would. Give replaces the whole inventory with one
    // lock, which the install then uses up. The closing wait is longer than a second, so a code
    // sent next does not fall within a second of this one.
    void Install(std::uint32_t door, const std::vector<int>& digits) {
        c.Give(Owner, "Code Lock", 1);
        c.AimAt(Owner, *c.CopyOn(Owner, door));
        c.Press(Owner, &Panel::InstallCodeLock);
        c.Keypad(Owner, digits);
        c.Run(1.1);
    }
};

TEST_F(CodeLockTest, EachPlayerSeesTheButtonsTheServerGrants) {
    struct Case {
        const char* what;
        std::string owner;  // the door's
        bool locked;        // the owner installed 1 2 3 4
        std::size_t viewer;
        bool hammer;
        std::array<bool, 4> buttons;  // add, open, enter, remove
    };
    // The last two rows differ only in the hammer, and the second and fourth only in the lock, so
    // a failing row points at the condition that went wrong.
    const Case cases[] = {
        {"a new door to its owner", "account0", false, Owner, false, {true, true, false, false}},
        {"a new door to a stranger",
         "account0",
         false,
         Stranger,
         false,
         {false, true, false, false}},
        {"an ownerless door to anybody", "", false, Stranger, false, {true, true, false, false}},
        {"a locked door to a stranger",
         "account0",
         true,
         Stranger,
         false,
         {false, false, true, false}},
        {"a locked door to its lock owner",
         "account0",
         true,
         Owner,
         false,
         {false, true, false, false}},
        {"a locked door to its lock owner with the hammer",
         "account0",
         true,
         Owner,
         true,
         {false, true, false, true}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const std::uint32_t door = MakeDoor(row.owner);
        // The installer is the owner in each locked row, even when the stranger is the viewer.
        if (row.locked) Install(door, {1, 2, 3, 4});
        HammerOnPhone(row.viewer, row.hammer);
        // MakeDoor aimed the phone before the lock and the hammer were there. Aiming again gives
        // the panel time to show the state this row is about.
        c.AimAt(row.viewer, *c.CopyOn(row.viewer, door));
        EXPECT_EQ(Buttons(row.viewer), row.buttons);
        HammerOnPhone(row.viewer, false);
        // The next row spawns its door at the same spot, so this one has to be gone from the
        // server and the phones before that.
        c.OnServer(door)->GetComponent<ObjectInfo>()->DestroyObject();
        c.Run(0.5);
    }
}

// One door goes through its whole life here, and each stage starts from what the stage before left
// behind, so the order of the blocks matters.
TEST_F(CodeLockTest, InstallEnterAndRemoveALock) {
    const std::uint32_t door = MakeDoor("account0");
    // Two locks rather than one, so that taking one can be told from emptying the slot.
    c.Give(Owner, "Code Lock", 2);
    c.Press(Owner, &Panel::InstallCodeLock);
    ASSERT_TRUE(IsShown(c.Panel(Owner).CodeLockPanel));
    c.Keypad(Owner, {1, 2, 3, 4});
    // The fourth digit submits the code by itself; no further press comes between the typing and
    // this check.
    EXPECT_FALSE(IsShown(c.Panel(Owner).CodeLockPanel));
    EXPECT_TRUE(Door(door).haveCodeLock);
    EXPECT_EQ(Door(door).currentCode, (DoorInfo::Code{1, 2, 3, 4}));
    EXPECT_EQ(Door(door).codeLockOwner, c.Account(Owner));
    EXPECT_EQ(c.Held(Owner, "Code Lock"), 1);  // exactly one taken
    EXPECT_TRUE(LockShownOn(Owner, door));
    EXPECT_TRUE(LockShownOn(Stranger, door));

    // A wrong code: the server takes the health itself, the keypad stays open.
    c.Run(1.1);
    // Taken after the wait and just before the attempt, as the baseline for both health checks
    // below.
    const float health = c.Health(Stranger);
    c.AimAt(Stranger, *c.CopyOn(Stranger, door));
    c.Press(Stranger, &Panel::EnteringCode);
    c.Keypad(Stranger, {1, 2, 3, 5});
    EXPECT_TRUE(c.Shown(Stranger, "Wrong code"));
    EXPECT_EQ(c.Health(Stranger), health - 20);
    EXPECT_TRUE(IsShown(c.Panel(Stranger).CodeLockPanel));

    // The right code, twice: listed once, and the open button shows.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Keeps the attempts more than a second apart, so that neither is ignored for coming too
        // fast. The second pass enters the code for a player who is already on the list.
        c.Run(1.1);
        c.Press(Stranger, &Panel::EnteringCode);
        c.Keypad(Stranger, {1, 2, 3, 4});
    }
    EXPECT_FALSE(IsShown(c.Panel(Stranger).CodeLockPanel));
    // Still only the 20 of the one wrong code: the two right ones cost nothing.
    EXPECT_EQ(c.Health(Stranger), health - 20);
    const auto& introduced = Door(door).introducedPlayers;
    EXPECT_EQ(std::count(introduced.begin(), introduced.end(), c.Account(Stranger)), 1);
    // The panel is aimed afresh so that it shows the stranger's new standing, with open in place
    // of enter.
    c.AimAt(Stranger, *c.CopyOn(Stranger, door));
    EXPECT_EQ(Buttons(Stranger), (std::array<bool, 4>{false, true, false, false}));

    // Only the lock owner with the hammer in the server's hand removes it; the lock is gone.
    c.Press(Owner, &Panel::RemoveCodeLock);
    // Press calls the button's method directly, so the request goes out even when the button is
    // hidden. Here the lock owner lacks the hammer; next the stranger has the hammer but not the
    // lock. Each refusal isolates one of the two conditions.
    EXPECT_TRUE(Door(door).haveCodeLock);
    EXPECT_TRUE(c.Shown(Owner, "Something went wrong"));
    c.HoldHammer(Stranger);
    c.Press(Stranger, &Panel::RemoveCodeLock);
    EXPECT_TRUE(Door(door).haveCodeLock);
    c.HoldHammer(Owner);
    c.Press(Owner, &Panel::RemoveCodeLock);
    EXPECT_FALSE(Door(door).haveCodeLock);
    EXPECT_EQ(Door(door).currentCode, (DoorInfo::Code{0, 0, 0, 0}));
    EXPECT_TRUE(Door(door).introducedPlayers.empty());
    EXPECT_TRUE(Door(door).codeLockOwner.empty());
    // Two were given and one was installed. A count of 1 after the removal shows that the lock is
    // not handed back; HoldHammer leaves the slot with the remaining lock alone.
    EXPECT_EQ(c.Held(Owner, "Code Lock"), 1);
    EXPECT_FALSE(LockShownOn(Owner, door));
    EXPECT_FALSE(LockShownOn(Stranger, door));
}

TEST_F(CodeLockTest, WithoutALockItemThePhoneSaysSoAndAsksNothing) {
    MakeDoor("account0");
    // An amount of 0 empties the inventory.
    c.Give(Owner, "Code Lock", 0);
    c.Press(Owner, &Panel::InstallCodeLock);
    EXPECT_TRUE(c.Shown(Owner, "Don't have a Code lock"));
    EXPECT_FALSE(IsShown(c.Panel(Owner).CodeLockPanel));
}

// Send issues the commands with raw arguments and skips the checks of the panel and keypad, so
// what is tested here is the server's own answer.
TEST_F(CodeLockTest, WhatAModifiedClientSendsNeitherLocksNorOpens) {
    struct Case {
        const char* what;
        // Also picks the sender: the stranger attacks a locked door, the owner tries to install on
        // an unlocked one.
        bool lockedFirst;  // the owner installed 7 3 9 1 before
        std::function<void(CodeLockTest&, std::uint32_t door)> send;
        bool locked, strangerIntroduced;
        // A refused install must leave the item, hence 1. The locked rows expect 0 because the
        // loop empties the owner's inventory after installing.
        int locksLeft;     // the owner's code lock items
        float healthLost;  // the stranger's
        bool error;        // "Something went wrong" shown to the sender
    };
    // The install command carries no door id; the door is the one named by the open-panel command
    // before it, which needs the short run to arrive. The code is captured by value because the
    // returned function outlives this parameter.
    const auto install = [](IntArray code) {
        return [code](CodeLockTest& t, std::uint32_t door) {
            t.c.Send(Owner, "CmdTryToOpenCodeLockPanel", door);
            t.c.Run(0.2);
            t.c.Send(Owner, "CmdInstallCodeLock", code);
        };
    };
    const auto enter = [](IntArray code) {
        return [code](CodeLockTest& t, std::uint32_t door) {
            t.c.Send(Stranger, "CmdTryToEnterCode", door, code);
        };
    };
    // Lengths of 0, 3 and 5 and digits just outside 0 to 9 are tried both ways. The entered codes
    // stay close to the right one: 7 3 9 1 1 begins with the full code, so comparing only the
    // first four digits would let it through.
    const Case cases[] = {
        {"install no digits", false, install(Code({})), false, false, 1, 0, true},
        {"install three digits", false, install(Code({1, 2, 3})), false, false, 1, 0, true},
        {"install five digits", false, install(Code({1, 2, 3, 4, 5})), false, false, 1, 0, true},
        {"install a 10", false, install(Code({1, 2, 3, 10})), false, false, 1, 0, true},
        {"install a -1", false, install(Code({-1, 2, 3, 4})), false, false, 1, 0, true},
        {"install an absent array", false, install(std::nullopt), false, false, 1, 0, true},
        {"enter no digits", true, enter(Code({})), true, false, 0, 0, true},
        {"enter three digits", true, enter(Code({7, 3, 9})), true, false, 0, 0, true},
        {"enter five digits", true, enter(Code({7, 3, 9, 1, 1})), true, false, 0, 0, true},
        {"enter a 10", true, enter(Code({7, 3, 9, 10})), true, false, 0, 0, true},
        {"enter a -1", true, enter(Code({7, 3, -1, 1})), true, false, 0, 0, true},
        {"enter on an unknown id", true,
         [](CodeLockTest& t, std::uint32_t) {
             // The code is the right one for the door, so only the id can be the cause of the
             // refusal.
             t.c.Send(Stranger, "CmdTryToEnterCode", 999999u, Code({7, 3, 9, 1}));
         },
         true, false, 0, 0, false},
        {"enter on a box", true,
         [](CodeLockTest& t, std::uint32_t) {
             // A live object that is no door: the id is found, but there is no lock to enter a
             // code on.
             const std::uint32_t box = t.c.Spawn("Deploy_WoodenBox", {0, 0, 2}, "account1");
             t.c.Send(Stranger, "CmdTryToEnterCode", box, Code({0, 0, 0, 0}));
         },
         true, false, 0, 0, false},
        {"enter from out of reach", true,
         [](CodeLockTest& t, std::uint32_t door) {
             // Some 34 units from the door with the right code, so distance alone decides.
             t.c.Nodes().MoveBody(Stranger, {0, 0, -30});
             t.c.Send(Stranger, "CmdTryToEnterCode", door, Code({7, 3, 9, 1}));
         },
         true, false, 0, 0, false},
        {"wrong codes faster than one a second", true,
         [](CodeLockTest& t, std::uint32_t door) {
             // The five codes leave within 0.8 seconds, at 0, 0.2, 0.4, 0.6 and 0.8. Only one may
             // count, so the loss is 20 and not 100.
             for (int i = 0; i < 5; ++i) {
                 t.c.Send(Stranger, "CmdTryToEnterCode", door, Code({0, 0, 0, 0}));
                 t.c.Run(0.2);
             }
         },
         true, false, 0, 20, false},
        {"install after the door went", false,
         [](CodeLockTest& t, std::uint32_t door) {
             t.c.Send(Owner, "CmdTryToOpenCodeLockPanel", door);
             t.c.Run(0.2);
             // The door vanishes between opening the keypad and sending a well-formed code. The
             // item must survive, and the sender is told.
             t.c.OnServer(door)->GetComponent<ObjectInfo>()->DestroyObject();
             t.c.Run(1.1);
             t.c.Send(Owner, "CmdInstallCodeLock", Code({7, 3, 9, 1}));
         },
         false, false, 1, 0, true},
        {"install without a lock item", false,
         [install](CodeLockTest& t, std::uint32_t door) {
             t.c.Give(Owner, "Code Lock", 0);
             install(Code({7, 3, 9, 1}))(t, door);
         },
         false, false, 0, 0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Brings the stranger back from the row that moved him out of reach.
        c.Nodes().MoveBody(Stranger, {-3, 0, 0});
        const std::uint32_t door = MakeDoor("account0");
        if (row.lockedFirst) Install(door, {7, 3, 9, 1});
        // Sets a known count whatever the row before left: none after an install, one for the rows
        // that try to install.
        c.Give(Owner, "Code Lock", row.lockedFirst ? 0 : 1);
        c.Run(1.1);
        const float health = c.Health(Stranger);
        const std::size_t sender = row.lockedFirst ? Stranger : Owner;
        // Shown searches all notices still listed, so one left by an earlier row would pass for
        // this row's answer.
        c.ClearNotices(sender);
        row.send(*this, door);
        c.Run(0.3);
        // Null in the row that destroyed its door; the lock checks are then skipped, and the item,
        // health and notice checks still run.
        if (engine::GameObject* left = c.OnServer(door)) {
            const DoorInfo& info = *left->GetComponent<DoorInfo>();
            EXPECT_EQ(info.haveCodeLock, row.locked);
            const auto& list = info.introducedPlayers;
            EXPECT_EQ(std::count(list.begin(), list.end(), c.Account(Stranger)) == 1,
                      row.strangerIntroduced);
            // Must come after the last use of info and list, which refer into the door being
            // destroyed.
            info.GetGameObject().GetComponent<ObjectInfo>()->DestroyObject();
        }
        EXPECT_EQ(c.Held(Owner, "Code Lock"), row.locksLeft);
        EXPECT_EQ(c.Health(Stranger), health - row.healthLost);
        EXPECT_EQ(c.Shown(sender, "Something went wrong"), row.error);
        c.Run(0.5);
    }
}

TEST_F(CodeLockTest, NoLogLineHoldsACode) {
    // Capturing starts before the door exists, so that the install and both attempts are covered
    // in all three worlds.
    for (engine::World* world : {&c.Server(), &c.Phone(Owner), &c.Phone(Stranger)})
        world->GetLog().SetCapture(true);
    const std::uint32_t door = MakeDoor("account0");
    Install(door, {7, 3, 9, 1});
    c.AimAt(Stranger, *c.CopyOn(Stranger, door));
    c.Press(Stranger, &Panel::EnteringCode);
    c.Keypad(Stranger, {7, 3, 9, 2});
    c.Run(1.1);
    // The wrong code left the keypad open, so the digits are typed again without another press.
    c.Keypad(Stranger, {7, 3, 9, 1});
    // Without an installed lock no code would have been handled, and the search below would pass
    // for nothing.
    ASSERT_TRUE(Door(door).haveCodeLock);
    for (engine::World* world : {&c.Server(), &c.Phone(Owner), &c.Phone(Stranger)})
        for (const char* written : {"7391", "7392", "7 3 9", "7, 3, 9", "7,3,9"})
            EXPECT_FALSE(world->GetLog().Contains(written)) << written;
}

}  // namespace
}  // namespace game::test
