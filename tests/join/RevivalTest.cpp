#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/player/MobileCharacterController.hpp"
#include "tests/join/RevivalBags.hpp"

namespace game::test {
namespace {

using engine::Vec3;

TEST(Revival, TheDeathPanelListsTheLivingBagsWithTheirCoolDowns) {
    JoinCluster join(1);
    engine::GameObject& free = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    engine::GameObject& cooling = PlaceBag(join, 0, Vec3(1100, 30, 1000), 80);
    engine::GameObject& spent = PlaceBag(join, 0, Vec3(1200, 30, 1000), -3);
    engine::GameObject& gone = PlaceBag(join, 0, Vec3(1300, 30, 1000));
    join.Server().Destroy(&gone);
    join.Kill(0, "Fall");

    DeathPanelScript* panel = LatestPanel(join.Client(0));
    ASSERT_NE(panel, nullptr);
    const auto& points = panel->activeSleepingBagsList;
    ASSERT_EQ(points.size(), 3u);
    struct Expected {
        engine::GameObject* bag;
        bool cooling;
        std::int32_t seconds;
    };
    const Expected expected[] = {{&free, false, 0}, {&cooling, true, 80}, {&spent, false, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].pointPosition, expected[i].bag->GetTransform().Position());
        EXPECT_EQ(points[i].sbNetId, NetIdOf(*expected[i].bag));
        EXPECT_EQ(points[i].isOnCoolDown, expected[i].cooling);
        EXPECT_EQ(points[i].coolDownTime, expected[i].seconds);
    }
}

TEST(Revival, ARespawnAtAnOwnBagCoolsItDownForTwoMinutes) {
    JoinCluster join(2);
    engine::GameObject& bag = PlaceBag(join, 0, Vec3(1000, 30, 1000));
    engine::GameObject& foreign = PlaceBag(join, 1, Vec3(1500, 30, 1000));
    join.Kill(0, "Fall");
    PlayerManager* own = join.ClientManager(0);

    // Another player's bag is neither a revival point nor cooled down.
    const Vec3 foreignPoint = foreign.GetTransform().Position() + Vec3(0, 0.1f, 0);
    own->SendSpawnCharacterOnTargetPosition("Player0", foreignPoint);
    own->SendCallStartCoolDownSleepingBag(NetIdOf(foreign));
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.Body(0), nullptr);
    EXPECT_EQ(foreign.GetComponent<SleepingBagInfo>()->coolDownTime, 0);

    const Vec3 point = bag.GetTransform().Position() + Vec3(0, 0.1f, 0);
    own->SendSpawnCharacterOnTargetPosition("Player0", point);
    own->SendCallStartCoolDownSleepingBag(NetIdOf(bag));
    ASSERT_TRUE(join.WaitForCharacter(0));
    EXPECT_EQ(join.Body(0)->GetTransform().Position(), point);
    // The character is taken over a second or so after the respawn.
    EXPECT_NEAR(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 119, 1);

    // Dying again 30 s later: the bag is offered cooling, and cannot be used yet.
    join.Cluster().Advance(30);
    join.Kill(0, "Fall");
    DeathPanelScript* panel = LatestPanel(join.Client(0));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->activeSleepingBagsList.size(), 1u);
    EXPECT_TRUE(panel->activeSleepingBagsList.front().isOnCoolDown);
    EXPECT_NEAR(panel->activeSleepingBagsList.front().coolDownTime, 89, 1);
    own->SendSpawnCharacterOnTargetPosition("Player0", point);
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.Body(0), nullptr);

    // Free again 120 s after the respawn.
    join.Cluster().Advance(91);
    EXPECT_EQ(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 0);
    own->SendSpawnCharacterOnTargetPosition("Player0", point);
    EXPECT_TRUE(join.WaitForCharacter(0));
    EXPECT_NE(join.Body(0), nullptr);
}

// Commands the server ignores: nothing is spawned and no record changes.
TEST(Revival, CommandsOutsideTheirStateOrNamingForeignPlacesAreIgnored) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    JoinCluster join(2);
    PlayerManager* own = join.ClientManager(0);
    const Vec3 spawnPoint = join.ServerManager(0)->playersSpawnPoints.front();
    const std::uint32_t alive = join.BodyId(0);

    // While alive, a respawn is refused, even at an authored point.
    own->SendSpawnCharacterOnTargetPosition("Player0", spawnPoint);
    // An account with a record cannot spawn a second first character.
    own->SendSpawnCharacter(Account(0), "Player0");
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.BodyId(0), alive);
    EXPECT_EQ(join.Hub().playersInfoList.size(), 2u);
    EXPECT_EQ(join.Server().FindObjectsOfType<MobileCharacterController>().size(), 2u);

    join.Kill(0, "Fall");
    const Vec3 refused[] = {spawnPoint + Vec3(1, 0, 0), spawnPoint + Vec3(0, 0.2f, 0), Vec3(0),
                            Vec3(kNaN, 0, 0)};
    for (const Vec3& position : refused)
        own->SendSpawnCharacterOnTargetPosition("Player0", position);
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.Body(0), nullptr);
    EXPECT_TRUE(join.Record(0)->deathData->death);
    EXPECT_EQ(join.Server().GetLog().Count("CmdSpawnCharacterOnTargetPosition ignored"), 5u);

    // Within the tolerance of an authored point it is accepted.
    own->SendSpawnCharacterOnTargetPosition("Player0", spawnPoint + Vec3(0.01f, 0, 0));
    EXPECT_TRUE(join.WaitForCharacter(0));
}

TEST(Revival, ACommandNamingAnotherAccountThanTheSignInIsRefused) {
    JoinCluster join(1);
    // Signed in as account2, the client claims to be account0: its join gets no answer.
    const std::size_t liar = join.JoinAs(2, Account(0));
    join.Cluster().Advance(1);
    PlayerManager* manager = join.ClientManager(liar);
    ASSERT_NE(manager, nullptr);
    manager->SendSpawnCharacter(Account(3), "Player3");
    manager->SendSpawnCharacter(Account(0), "Player0");
    join.Cluster().Advance(1);
    EXPECT_EQ(join.Server().GetLog().Count("named an account other than its own sign-in"), 3u);
    EXPECT_EQ(join.Server().GetLog().Count("NeedSpawn"), 1u);  // account0's own join only
    EXPECT_EQ(join.Body(0)->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
              join.Cluster().ConnectionOf(0));
    EXPECT_EQ(join.Record(2), nullptr);
    EXPECT_EQ(join.Record(3), nullptr);

    // Its own account id goes through, and the nickname is the sign-in's.
    manager->SendSpawnCharacter(Account(2), "Someone else");
    join.Cluster().Advance(0.5);
    ASSERT_NE(join.Record(2), nullptr);
    EXPECT_EQ(join.Record(2)->nickName, "Player2");
    EXPECT_EQ(join.Hub().playersInfoList.size(), 2u);
}

}  // namespace
}  // namespace game::test
