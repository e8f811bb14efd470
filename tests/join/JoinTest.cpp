/*
 * Checks joining from both ends: what the server's hub records about an account, and what the
 * client's own player object has taken over. The tests cover a new account, a return to a living
 * body, a second device, a return while dead and a respawn among other accounts. In all of them a
 * record belongs to the account and keeps its place in the hub's list, while connections, player
 * objects and bodies may change around it. Client indices and account numbers agree for the first
 * clients, but JoinAs returns a new client index for the same account.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "tests/join/GameCatalogue.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// Compares exactly, without a tolerance, so the body must stand on the authored point itself.
bool IsSpawnPoint(const PlayerManager& manager, const Vec3& position) {
    return std::any_of(manager.playersSpawnPoints.begin(), manager.playersSpawnPoints.end(),
                       [&](const Vec3& point) { return point == position; });
}

// The log lines of the join, in order.
std::vector<std::string> JoinLines(const engine::Log& log) {
    std::vector<std::string> lines;
    // Keeps three kinds of line and drops the rest, so unrelated logging does not shift the
    // positions checked later.
    for (const auto& entry : log.Entries())
        if (entry.text.starts_with("OnServerConnect") || entry.text == "NeedSpawn" ||
            entry.text.starts_with("Spawn character"))
            lines.push_back(entry.text);
    return lines;
}

TEST(Join, ANewAccountGetsARecordAtTheEndAndACharacterAtAnAuthoredPoint) {
    JoinCluster join(2);
    auto& hub = join.Hub();
    ASSERT_EQ(hub.playersInfoList.size(), 2u);
    for (int account = 0; account < 2; ++account) {
        auto record = join.Record(account);
        ASSERT_NE(record, nullptr);
        // Accounts are appended in the order they join, so the list index equals the account
        // number here.
        EXPECT_EQ(hub.IndexOfAccount(Account(account)), account);
        EXPECT_EQ(record->nickName, "Player" + std::to_string(account));
        EXPECT_TRUE(record->online);
        EXPECT_EQ(record->health, 100);
        EXPECT_EQ(record->hunger, 100);
        EXPECT_EQ(record->thirst, 100);
        EXPECT_FALSE(record->deathData->death);
        EXPECT_EQ(record->deathData->causeOfDeath, std::string());

        PlayerManager* manager = join.ServerManager(account);
        EXPECT_EQ(manager->myIndexPlayersList, account);
        // False because a character was given right away; a player who returns dead has it true
        // until the respawn.
        EXPECT_FALSE(manager->fullStart);
        engine::GameObject* body = join.Body(account);
        ASSERT_NE(body, nullptr);
        // The player object, the record and the network id must all lead to the same body.
        EXPECT_EQ(manager->character.Get(), body);
        EXPECT_EQ(record->playerCharacterId, join.BodyId(account));
        EXPECT_TRUE(IsSpawnPoint(*manager, body->GetTransform().Position()));
        EXPECT_EQ(body->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
                  join.Cluster().ConnectionOf(account));
        // The player object rides on the character at its origin.
        EXPECT_EQ(manager->GetGameObject().Parent(), body);
        EXPECT_EQ(manager->GetTransform().LocalPosition(), Vec3(0));

        EXPECT_EQ(body->GetComponent<ClientInfo>()->PlayerId, Account(account));
        // Compares pointers: the body shares the hub's record and does not hold a copy, so later
        // changes to the record show on both.
        EXPECT_EQ(body->GetComponent<ClientInfo>()->playerInfo, record);
        EXPECT_EQ(body->GetComponent<Indicators>()->myIndexInPlayersList, account);
        EXPECT_EQ(body->GetComponent<Indicators>()->currentPlayerInfo, record);
        EXPECT_EQ(
            body->GetComponent<MobileCharacterController>()->forServerCurrentModelClientNickname,
            record->nickName);
        EXPECT_EQ(hub.ByCharacterId(record->playerCharacterId), record);

        // The owning client took over its own copy of that body.
        PlayerManager* own = join.ClientManager(account);
        // The lines below dereference the character, so a missing one ends the test here.
        ASSERT_TRUE(own->character);
        EXPECT_EQ(own->character->GetComponent<engine::NetworkIdentity>()->NetId(),
                  record->playerCharacterId);
        EXPECT_TRUE(own->character->GetComponent<engine::NetworkIdentity>()->IsOwned());
        EXPECT_EQ(own->userId, Account(account));
    }
    const std::string connection = std::to_string(join.Cluster().ConnectionOf(0));
    const auto lines = JoinLines(join.Server().GetLog());
    // The first two lines are read by index below. The total is left open, since the second client
    // adds lines of its own.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "OnServerConnect(ClientCallback): Client Connected. | UserId: account0");
    EXPECT_EQ(lines[1], "NeedSpawn");
    // The joins of both clients may interleave, so this line is counted by its connection number
    // and not expected at a fixed position.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "Spawn character for new client: " + connection), 1);
    EXPECT_TRUE(join.Client(0).GetLog().Contains("Interstitial ad not ready!"));
}

TEST(Join, APlayerWhoLeftAliveGetsTheSameBodyBack) {
    JoinCluster join(1);
    engine::GameObject* body = join.Body(0);
    const std::uint32_t bodyId = join.BodyId(0);
    auto record = join.Record(0);
    // Both values differ from the 100 of a new record, so a reset or a second record would show
    // after the return.
    record->health = 55;
    record->hunger = 70;
    join.Leave(0);
    // The body stays in the world without an owner; the network manager marks the record
    // offline.
    ASSERT_EQ(join.Body(0), body);
    EXPECT_EQ(body->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
              engine::kNoConnection);
    // Set by hand, so the later check for true shows that joining again is what sets it.
    record->online = false;
    // Moved away from where it spawned, so an unchanged position proves that the return does not
    // place the body anew.
    body->GetTransform().SetPosition(Vec3(2000, 35, 2500));

    const std::size_t back = join.JoinAs(0);
    ASSERT_TRUE(join.WaitForCharacter(back));
    // Still one record: the account was found again and not appended a second time.
    EXPECT_EQ(join.Hub().playersInfoList.size(), 1u);
    EXPECT_EQ(join.BodyId(0), bodyId);
    EXPECT_EQ(body->GetTransform().Position(), Vec3(2000, 35, 2500));
    EXPECT_EQ(record->health, 55);
    EXPECT_EQ(record->hunger, 70);
    EXPECT_TRUE(record->online);
    PlayerManager* manager = join.ServerManager(back);
    EXPECT_EQ(manager->myIndexPlayersList, 0);
    EXPECT_FALSE(manager->fullStart);
    EXPECT_EQ(manager->GetGameObject().Parent(), body);
    // The body now belongs to the new connection, not the one that left.
    EXPECT_EQ(body->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
              join.Cluster().ConnectionOf(back));
    PlayerManager* own = join.ClientManager(back);
    EXPECT_EQ(own->character->GetComponent<engine::NetworkIdentity>()->NetId(), bodyId);
    EXPECT_TRUE(own->character->GetComponent<engine::NetworkIdentity>()->IsOwned());
}

TEST(Join, ASecondDeviceOfTheSameAccountTakesTheBodyOver) {
    JoinCluster join(1);
    engine::GameObject* body = join.Body(0);
    const std::uint32_t bodyId = join.BodyId(0);
    // The first client has not left, so two connections are signed in as account 0 from here on.
    const std::size_t second = join.JoinAs(0);
    ASSERT_TRUE(join.WaitForCharacter(second));

    EXPECT_EQ(join.Hub().playersInfoList.size(), 1u);
    EXPECT_EQ(body->GetComponent<engine::NetworkIdentity>()->OwnerConnection(),
              join.Cluster().ConnectionOf(second));
    // The same network object is looked up in both client worlds: the second must see itself as
    // owner, and the first must have been told that it no longer is.
    EXPECT_TRUE(join.Cluster().ClientNet(second).Find(bodyId)->IsOwned());
    EXPECT_FALSE(join.Cluster().ClientNet(0).Find(bodyId)->IsOwned());
    // The first device's player object no longer rides on the body, so it does not go with it.
    PlayerManager* first = join.ServerManager(0);
    EXPECT_FALSE(first->character);
    EXPECT_EQ(first->GetGameObject().Parent(), nullptr);
    EXPECT_EQ(join.ServerManager(second)->GetGameObject().Parent(), body);
    // Destroys the body the first player object used to ride on. Had it still been attached, it
    // would be gone too and the next check would fail.
    join.Kill(0, "Fall");
    EXPECT_NE(join.Cluster().ServerPlayer(0), nullptr);
}

TEST(Join, ADeadPlayerWhoLeftGetsTheDeathPanelAndRespawnsWithFellStartOnce) {
    JoinCluster join(1, GameCatalogue(nullptr, ComponentSet::Client));
    // Saved before the death, because the record's id is 0 afterwards and the old one is needed to
    // test the lookup.
    const std::uint32_t firstBody = join.BodyId(0);
    join.Kill(0, "Player1 kill");
    auto record = join.Record(0);
    // No stale lookup by the dead body's id.
    EXPECT_EQ(record->playerCharacterId, 0u);
    EXPECT_FALSE(record->playerCharacterObject);
    EXPECT_EQ(join.Hub().ByCharacterId(firstBody), nullptr);
    // Leaves while dead, so the return finds a record without a body.
    join.Leave(0);

    const std::size_t back = join.JoinAs(0);
    // A fixed half second instead of WaitForCharacter, as a dead player gets a panel and no
    // character.
    join.Cluster().Advance(0.5);
    auto panels = join.Client(back).FindObjectsOfType<DeathPanelScript>();
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_NE(panels[0]->causeOfDeathText.Get(), nullptr);
    EXPECT_EQ(panels[0]->causeOfDeathText->text, "Player1 kill");
    EXPECT_TRUE(panels[0]->activeSleepingBagsList.empty());
    // The panel must point at this client's own player object, since its respawn request is sent
    // through it.
    EXPECT_EQ(panels[0]->playerManager.Get(), join.ClientManager(back));
    EXPECT_FALSE(LoadingSceneManager::Instance(join.Client(back))->LoadingPanelOpen());
    PlayerManager* manager = join.ServerManager(back);
    // Marks the player as still waiting for a respawn; it turns false once the character exists.
    EXPECT_TRUE(manager->fullStart);
    EXPECT_EQ(manager->myIndexPlayersList, 0);
    EXPECT_TRUE(record->online);

    // The last point in the list is asked for by position, so the exact check below shows that the
    // server used the request and did not choose a point itself.
    const Vec3 point = manager->playersSpawnPoints.back();
    join.ClientManager(back)->SendSpawnCharacterOnTargetPosition("Player0", point);
    ASSERT_TRUE(join.WaitForCharacter(back));
    EXPECT_TRUE(join.ClientManager(back)->fellStart);
    EXPECT_FALSE(manager->fullStart);
    EXPECT_EQ(join.Hub().playersInfoList.size(), 1u);
    // The respawn reuses the very same record object, at the same index.
    EXPECT_EQ(join.Hub().playersInfoList[0], record);
    EXPECT_FALSE(record->deathData->death);
    // The respawn clears the death flag but leaves the last cause standing.
    EXPECT_EQ(record->deathData->causeOfDeath, std::string("Player1 kill"));
    EXPECT_EQ(record->health, 100);
    EXPECT_EQ(join.Body(0)->GetTransform().Position(), point);
    EXPECT_EQ(join.Body(0)->GetComponent<Indicators>()->myIndexInPlayersList, 0);
    EXPECT_EQ(manager->GetGameObject().Parent(), join.Body(0));

    // A second death in the same session: `fellStart` was true after the first respawn since
    // joining and must be false after this one.
    join.Kill(0, "Fall");
    join.ClientManager(back)->SendSpawnCharacterOnTargetPosition("Player0", point);
    ASSERT_TRUE(join.WaitForCharacter(back));
    EXPECT_FALSE(join.ClientManager(back)->fellStart);
    // Two respawns in this client's world, so two such lines.
    EXPECT_EQ(join.Client(back).GetLog().Count("|  netId"), 2u);
}

TEST(Join, ARespawnKeepsTheRecordIndexOfEveryAccount) {
    // Three accounts, with the middle one dying. If the respawn removed its record and appended it
    // again, account 1 would move to index 2 and account 2 to index 1; with the last account such
    // a shift would go unseen.
    JoinCluster join(3);
    // Kept to compare the object itself, not just its contents, after the respawn.
    auto second = join.Record(1);
    join.Kill(1, "Fall");
    join.ClientManager(1)->SendSpawnCharacterOnTargetPosition(
        "Player1", join.ServerManager(1)->playersSpawnPoints.front());
    join.Cluster().Advance(0.5);
    ASSERT_EQ(join.Hub().playersInfoList.size(), 3u);
    EXPECT_EQ(join.Hub().playersInfoList[1], second);
    EXPECT_EQ(join.Hub().IndexOfAccount(Account(1)), 1);
    // The index is stored in several places: the hub's list, the player object and the new body's
    // Indicators. They must still agree, or code using one of them would reach another player's
    // record.
    EXPECT_EQ(join.ServerManager(1)->myIndexPlayersList, 1);
    EXPECT_EQ(join.Body(1)->GetComponent<Indicators>()->myIndexInPlayersList, 1);
    // The respawned body is looked up by its current network id, which must lead back to the old
    // record.
    EXPECT_EQ(join.Hub().ByCharacterId(join.BodyId(1)), second);
}

}  // namespace
}  // namespace game::test
