// The character's relays: tracers on every phone, the shot's flash on the others', footsteps only
// near by; each held to what the server paid for.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "tests/ranged/Gunfight.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;
using engine::Vec3;
constexpr std::size_t Observer = 2;

std::size_t Bullets(engine::World& world) {
    std::size_t found = 0;
    for (const engine::GameObject* root : world.RootObjects())
        found += root->Name() == "Bullet" ? 1 : 0;
    return found;
}

engine::NullAudio& Sounds(engine::World& phone) {
    return *engine::Presentation::Of(phone).GetAudio().Recorder();
}

TEST(RelayTest, APaidShotsTracerShowsEverywhereAndItsFlashOnOthers) {
    Gunfight fight(3, "Revolver");
    const Vec3 at = fight.Nodes().ServerBody(Gunfight::Shooter)->GetTransform().Position();
    const Vec3 muzzle = at + Vec3(0.5f, 1.5f, 0), end = at + Vec3(10, 1.5f, 0);
    auto everywhere = [&](auto&& test) {
        for (std::size_t phone = 0; phone < 3; ++phone) test(phone);
    };
    // Unpaid: nothing is shown.
    fight.Send<MCC>("CmdSpawnBullet", muzzle, Vec3(1, 0, 0), end);
    fight.Send<MCC>("CmdPlayShotEffects");
    fight.Settle(0.5);
    everywhere([&](std::size_t phone) {
        EXPECT_EQ(Bullets(fight.Phone(phone)), 0u) << phone;
        EXPECT_EQ(Sounds(fight.Phone(phone)).CountPlayed("GunShot"), 0u) << phone;
    });
    fight.PayShot();
    // One tracer and one flash per ray and shot; the repeats and a far tracer are dropped.
    fight.Send<MCC>("CmdSpawnBullet", at + Vec3(0, 1.5f, 40), Vec3(1, 0, 0), end);
    for (int i = 0; i < 3; ++i) {
        fight.Send<MCC>("CmdSpawnBullet", muzzle, Vec3(1, 0, 0), end);
        fight.Send<MCC>("CmdPlayShotEffects");
    }
    ASSERT_TRUE(fight.Nodes().Cluster().AdvanceUntil([&] {
        return Bullets(fight.Phone(0)) && Bullets(fight.Phone(1)) && Bullets(fight.Phone(2));
    }));
    everywhere([&](std::size_t phone) { EXPECT_EQ(Bullets(fight.Phone(phone)), 1u) << phone; });
    fight.Settle(0.3);
    EXPECT_EQ(Sounds(fight.Phone(Gunfight::Shooter)).CountPlayed("GunShot"), 0u);
    EXPECT_EQ(Sounds(fight.Phone(Gunfight::Target)).CountPlayed("GunShot"), 1u);
    EXPECT_EQ(Sounds(fight.Phone(Observer)).CountPlayed("GunShot"), 1u);
}

TEST(RelayTest, AFootstepIsHeardOnlyWithinFortyUnits) {
    for (const float apart : {30.0f, 39.0f, 40.0f, 50.0f}) {
        Gunfight fight(2, "Rock", 0, apart);
        engine::NullAudio& audio = Sounds(fight.Phone(Gunfight::Target));
        // Only the relay plays the shooter's steps here, not the copy's own walk.
        fight.CopyOn(Gunfight::Target, Gunfight::Shooter)->FootstepAudioClips.clear();
        fight.Settle(0.5);
        audio.ClearPlayed();
        fight.Send<MCC>("CmdPlayFootstepSound");
        fight.Settle(1);
        // The listener's phone measures between the copies it shows.
        const float away = glm::distance(
            fight.CopyOn(Gunfight::Target, Gunfight::Shooter)->GetTransform().Position(),
            fight.CopyOn(Gunfight::Target, Gunfight::Target)->GetTransform().Position());
        EXPECT_EQ(audio.CountPlayed("Footstep"), away < 40 ? 1u : 0u) << apart << " " << away;
    }
}

TEST(RelayTest, AFloodOfFootstepsIsHeardAFewTimesASecond) {
    Gunfight fight(2, "Rock", 0, 5);
    engine::NullAudio* audio = &Sounds(fight.Phone(Gunfight::Target));
    fight.CopyOn(Gunfight::Target, Gunfight::Shooter)->FootstepAudioClips.clear();
    fight.Settle(0.5);
    audio->ClearPlayed();
    for (int i = 0; i < 100; ++i) fight.Send<MCC>("CmdPlayFootstepSound");
    fight.Settle(1);
    EXPECT_LE(audio->CountPlayed("Footstep"), 16u);
    EXPECT_GE(audio->CountPlayed("Footstep"), 1u);
}

}  // namespace
}  // namespace game::test
