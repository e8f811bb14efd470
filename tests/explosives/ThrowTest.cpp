// Throws end to end: the command as the phone sends it, the charge the server makes and pays
// for, every phone's copy, the blast at the fuse and what each phone shows and plays.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSystem.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/player/Explosion.hpp"
#include "tests/explosives/ThrowSite.hpp"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr const char* GrenadeItem = "Homemade Grenade";
constexpr const char* SatchelItem = "Satchel Charge";

// Counts since the phone started, so a sound heard twice is caught as well as a missing one.
std::size_t Played(engine::World& phone, const std::string& clip) {
    return engine::Presentation::Of(phone).GetAudio().Recorder()->CountPlayed(clip);
}

std::vector<Explosion*> Charges(engine::World& world) {
    return world.FindObjectsOfType<Explosion>(true);
}

}  // namespace

// Follows a grenade by the clock after the command: at 0.5 s it exists in all four worlds and is
// paid for, at 4.8 s B still lives, at 5.3 s B is dead, and at 7.3 s the effect and sound objects
// are gone.
TEST(ExplosiveThrow, AGrenadeIsMadeEverywherePaidOnceAndKillsByItsName) {
    ThrowSite site;
    site.Give(0, GrenadeItem, 2);
    site.Select(0);
    // A grenade takes 60 from a player in the open, so this is just enough to die from one blast.
    site.Record(ThrowSite::B).health = 60;
    // Released 1.5 above A's feet towards B; it stops 9.6 along, by B.
    const PointList arc = ThrowSite::Arc(Vec3(0, 1.5f, 0), Vec3(1, 0, 0), 16, -4.91f, 3);
    // The command is sent directly, without the phone's own aiming, so the outcome rests on how
    // the server takes these arguments.
    site.Nodes().SendRaw<InventorySync>(ThrowSite::A, "CmdSpawnGrenade", Args(arc));
    site.Run(0.5);
    for (engine::World* world : site.Everywhere())
        EXPECT_EQ(Charges(*world).size(), 1u) << world->Name();
    EXPECT_EQ(ThrowSite::Held(site.ServerInventory(), GrenadeItem), 1);
    EXPECT_EQ(ThrowSite::Held(site.PhoneInventory(), GrenadeItem), 1);

    site.Run(4.3);
    EXPECT_FALSE(site.Record(ThrowSite::B).deathData->death);
    // The fuse ends within this half second, between 4.8 s and 5.3 s after the command.
    site.Run(0.5);
    const PlayerInfo& b = site.Record(ThrowSite::B);
    EXPECT_TRUE(b.deathData->death);
    // The cause of death must equal the item's name exactly.
    EXPECT_EQ(b.deathData->causeOfDeath.value_or(""), GrenadeItem);
    EXPECT_FLOAT_EQ(site.Record(ThrowSite::A).health, 100);
    // C stands about 50 units from the burst and must still see and hear it, just as the thrower
    // does.
    for (std::size_t phone : {ThrowSite::A, ThrowSite::C}) {
        engine::World& world = site.Phone(phone);
        EXPECT_EQ(Played(world, "Explosion"), 1u) << phone;
        EXPECT_TRUE(world.FindObject("ExplosionEffect")) << phone;
        EXPECT_TRUE(Charges(world).empty()) << phone;
    }
    // The burst and the sound are over: their objects go.
    site.Run(2);
    for (std::size_t phone : {ThrowSite::A, ThrowSite::C}) {
        EXPECT_FALSE(site.Phone(phone).FindObject("ExplosionEffect")) << phone;
        EXPECT_FALSE(site.Phone(phone).FindObject("ExplosionSound")) << phone;
    }
    EXPECT_TRUE(Charges(site.Server()).empty());
}

// A's satchel charge thrown at the wooden wall in front of it, as the phone's arc ends on the
// wall's face: what the server makes of each sent command.
struct SatchelCase {
    // The fields after the name default to a good throw, so a case states only what departs from
    // it, along with the fields before it. A case that is not thrown can leave stuck as it is,
    // because the test returns before reading it.
    const char* name;
    enum class Target { Wall, Foundation, Zero, None, Unknown } target = Target::Wall;
    // Unset means the arc at the wall, while an empty list means that no path at all is sent.
    std::optional<std::vector<Vec3>> path = std::nullopt;  // the arc at the wall by default
    Quat rotation = engine::Identity();
    bool heldInHand = true;  // else in the backpack with the hand empty
    bool thrown = true;
    bool stuck = true;
};

// The hand 2.2 above the foundation's top, the wall's face at z = 1.4.
const Vec3 kHand{0, 2.2f, 0};
// The hand comes twice, as in the phone's own trajectory, and the last point lies on the wall's
// face.
const std::vector<Vec3> kAtTheWall{kHand, kHand, {0, 1.86f, 1.4f}};

// The cases fall into three groups. A turn of zero or of length 40 is accepted and ends up as a
// unit turn. A target that is zero, one, unknown or off the arc costs only the sticking: the
// charge is still made and paid for. An empty hand, a turn or point that is not finite, a path
// that is absent or too short, or an arc far from the thrower yields no charge and costs nothing.
const SatchelCase SatchelCases[] = {
    {"SticksToTheWallItMeets"},
    {"ATurnOfZeroIsNone", SatchelCase::Target::Wall, std::nullopt, Quat(0, 0, 0, 0)},
    {"ALongTurnIsMadeUnit", SatchelCase::Target::Wall, std::nullopt, Quat(0, 0, 0, 40)},
    {"TargetZeroIsNone", SatchelCase::Target::Zero, std::nullopt, engine::Identity(), true, true,
     false},
    {"TargetOneIsNone", SatchelCase::Target::None, std::nullopt, engine::Identity(), true, true,
     false},
    {"AnUnknownTargetIsNone", SatchelCase::Target::Unknown, std::nullopt, engine::Identity(), true,
     true, false},
    {"ATargetTheArcDoesNotMeetIsNone", SatchelCase::Target::Foundation, std::nullopt,
     engine::Identity(), true, true, false},
    {"NotInTheHand", SatchelCase::Target::Wall, std::nullopt, engine::Identity(), false, false},
    {"ATurnThatIsNoTurn", SatchelCase::Target::Wall, std::nullopt, Quat(NAN, 0, 0, 1), true, false},
    {"AnInfiniteTurn", SatchelCase::Target::Wall, std::nullopt, Quat(INFINITY, 0, 0, 1), true,
     false},
    {"NoPath", SatchelCase::Target::Wall, std::vector<Vec3>{}, engine::Identity(), true, false},
    {"OnePointIsNoArc", SatchelCase::Target::Wall, std::vector<Vec3>{kHand}, engine::Identity(),
     true, false},
    {"AnArcFarFromTheThrower", SatchelCase::Target::Wall,
     std::vector<Vec3>{kHand + Vec3(0, 0, 30), kHand + Vec3(0, 0, 31)}, engine::Identity(), true,
     false},
    {"APointThatIsNoPoint", SatchelCase::Target::Wall,
     std::vector<Vec3>{kHand, Vec3(0, NAN, 0), kAtTheWall.back()}, engine::Identity(), true, false},
};

class SatchelThrow : public ::testing::TestWithParam<SatchelCase> {};

// Sends one command per case and checks in turn the payment, the charge in each world, its target,
// place and turn, and at last the damage to the wall.
TEST_P(SatchelThrow, IsPaidFirstAndSticksOnlyToWhatTheServerMeets) {
    const SatchelCase& c = GetParam();
    ThrowSite site;
    // Puts A's feet at y = 1, level with the foundation's top, so the arc starts 1.2 above them.
    site.Nodes().MoveBody(ThrowSite::A, Vec3(0, 1, 0));
    engine::GameObject& foundation = site.Spawn("Block_Foundation", {0, 0.5f, 0});
    engine::GameObject& wall = site.Spawn("Block_Wall", {0, 2.5f, 1.5f});
    // Enough health for the wall to outlast the largest loss, 300, and still be there to read.
    wall.GetComponent<BlockInfo>()->buildingHealth = 1000;
    // From slot 8 the satchels are owned but not in hand, since slot 0, selected next, stays
    // empty.
    site.Give(c.heldInHand ? 0 : 8, SatchelItem, 2);
    site.Select(0);

    // The None case keeps this value and so sends a target of 1.
    std::uint32_t target = 1;
    switch (c.target) {
        case SatchelCase::Target::Wall:
            target = wall.GetComponent<engine::NetworkIdentity>()->NetId();
            break;
        case SatchelCase::Target::Foundation:
            target = foundation.GetComponent<engine::NetworkIdentity>()->NetId();
            break;
        case SatchelCase::Target::Zero:
            target = 0;
            break;
        case SatchelCase::Target::None:
            break;
        case SatchelCase::Target::Unknown:
            target = 99999;
            break;
    }
    PointList path = c.path ? PointList(*c.path) : PointList(kAtTheWall);
    // Turns the empty list into an absent one, so the NoPath case sends no list rather than a list
    // without points.
    if (c.path && c.path->empty()) path = std::nullopt;
    site.Nodes().SendRaw<InventorySync>(ThrowSite::A, "CmdSpawnExplosive",
                                        Args(path, c.rotation, target));
    site.Run(0.5);

    // One unit is paid for a charge and none for a refusal, and the phone's count must agree with
    // the server's.
    EXPECT_EQ(ThrowSite::Held(site.ServerInventory(), SatchelItem), c.thrown ? 1 : 2);
    EXPECT_EQ(ThrowSite::Held(site.PhoneInventory(), SatchelItem), c.thrown ? 1 : 2);
    for (engine::World* world : site.Everywhere())
        EXPECT_EQ(Charges(*world).size(), c.thrown ? 1u : 0u) << world->Name();
    // A refused throw leaves no charge to inspect, and the call to front below needs one.
    if (!c.thrown) return;
    const Explosion& charge = *Charges(site.Server()).front();
    EXPECT_EQ(charge.targetAttachedObject.Get(), c.stuck ? &wall : nullptr);
    // This holds for free charges too: losing the target does not move the charge from the arc's
    // end.
    EXPECT_LT(glm::distance(charge.GetTransform().Position(), kAtTheWall.back()), 0.01f);
    // The sent turns of length 0 and 40 would both fail here if they were passed on unchanged.
    const Quat turn = charge.GetTransform().Rotation();
    EXPECT_NEAR(glm::length(glm::vec4(turn.x, turn.y, turn.z, turn.w)), 1, 1e-4f);
    // The stuck charge hits its wall twice; a free one only with its blast.
    site.Nodes().MoveBody(ThrowSite::A, Vec3(30, 0, 30));
    site.Run(5);
    // From 1000 the blast takes 150, leaving 850 for a free charge; the stuck share takes another
    // 150, leaving 700.
    EXPECT_EQ(wall.GetComponent<BlockInfo>()->buildingHealth, c.stuck ? 700 : 850);
}

INSTANTIATE_TEST_SUITE_P(Explosives, SatchelThrow, ::testing::ValuesIn(SatchelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Throws with and without the item, with honest and broken arguments: every charge made was
// paid with exactly one unit.
TEST(ExplosiveThrow, ChargesMadeAndItemsHeldAddUpToTheStart) {
    ThrowSite site;
    // A fixed seed, so each run makes the same sequence of throws.
    std::mt19937 random(30);
    site.Give(0, SatchelItem, 3);
    site.Give(1, GrenadeItem, 3);
    const int start = 6;
    const PointList honest = ThrowSite::Arc(Vec3(0, 1.5f, 0), Vec3(0, 0, 1), 6, -9.81f, 4);
    const PointList broken = std::vector<Vec3>{Vec3(0, 1.5f, 0), Vec3(NAN, 0, 0)};
    for (int i = 0; i < 10; ++i) {
        // Slot 2 is empty, and the command is drawn separately from the slot, so it may ask for an
        // item other than the one in hand, or for one when the hand is empty.
        site.Select(static_cast<int>(random() % 3));
        const PointList& arc = random() % 4 == 0 ? broken : honest;
        if (random() % 2 == 0)
            site.Nodes().SendRaw<InventorySync>(ThrowSite::A, "CmdSpawnGrenade", Args(arc));
        else
            site.Nodes().SendRaw<InventorySync>(ThrowSite::A, "CmdSpawnExplosive",
                                                Args(arc, engine::Identity(), std::uint32_t{1}));
    }
    // Nine more selections of 0.3 s and this half second make the oldest charge at most about 3.2
    // s old. No five-second fuse has ended, so each charge made is still there to count.
    site.Run(0.5);
    const int held = ThrowSite::Held(site.ServerInventory(), SatchelItem) +
                     ThrowSite::Held(site.ServerInventory(), GrenadeItem);
    // Two charges on the ground must leave 4 items held; a free charge or a double payment would
    // break the sum of 6.
    EXPECT_EQ(static_cast<int>(Charges(site.Server()).size()) + held, start);
    // Without at least one accepted throw the sum would hold trivially.
    EXPECT_LT(held, start);
}

}  // namespace game::test
