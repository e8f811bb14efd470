// The vitals' second revival route: bound by no template, so these tests wire it by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetWriter.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

using engine::Vec3;

// Finds the client's own copy of the character by the net id the server gave the body. The
// character must already have reached that client, since neither lookup is checked for null.
Indicators& OwnVitals(JoinCluster& join, std::size_t client) {
    auto* own =
        engine::NetworkClient::Of(join.Client(client)).Find(join.BodyId(static_cast<int>(client)));
    return *own->GetGameObject().GetComponent<Indicators>();
}

// Always places the bag for account 0 and enters it in that account's record, which is where the
// route under test must not find it.
engine::GameObject& PlaceBag(JoinCluster& join, const Vec3& position) {
    engine::GameObject& bag = join.Server().CreateObject("SleepingBag");
    bag.GetTransform().SetPosition(position);
    bag.AddComponent<SleepingBagInfo>().ownerRespawnFuncClientID = Account(0);
    engine::NetworkServer::Of(join.Server()).Spawn(bag, {.hidden = true});
    join.Record(0)->sleepingBagsHashList.push_back(&bag);
    return bag;
}

std::uint32_t NetIdOf(engine::GameObject& object) {
    return object.GetComponent<engine::NetworkIdentity>()->NetId();
}

TEST(SecondRevivalRoute, TheRevivalStepsRunInOrderAndStopWhileStillDead) {
    // Each health value gets a fresh cluster: 60 ends revived, 0 ends with the death panel still
    // up.
    for (const float health : {60.0f, 0.0f}) {
        JoinCluster join(1);
        engine::World& phone = join.Client(0);
        Indicators& vitals = OwnVitals(join, 0);
        GrassRenderingSystem& grass =
            phone.CreateObject("Grass").AddComponent<GrassRenderingSystem>();
        engine::GameObject& panel = phone.CreateObject("DeathPanel");
        engine::GameObject& hidden = phone.CreateObject("Hud");
        // Starts off, so that finding it on at the end proves the route switched it on.
        hidden.SetActive(false);
        vitals.deathPanel = &panel;
        vitals.listToOn = {&hidden};
        engine::GameObject& wait = phone.CreateObject("Wait");
        wait.SetActive(false);
        LoadingSceneManager::Instance(phone)->BasicLoadingWait = &wait;
        // Set on the server's record only. The client's vitals have to ask for it, which the check
        // at 0.4 s confirms.
        join.Record(0)->health = health;

        vitals.LiveMethod();
        // The check times lie on either side of the steps: at 0.4 s the grass is not yet paused
        // and at 0.6 s it is, at 2.8 s it still is and at 3.1 s no more, and by 5.1 s the route
        // has ended.
        join.Cluster().Advance(0.4);
        EXPECT_FLOAT_EQ(vitals.healthAmount, health);  // asked for first
        EXPECT_FALSE(grass.isPaused);
        join.Cluster().Advance(0.2);
        EXPECT_TRUE(grass.isPaused);
        EXPECT_TRUE(wait.ActiveSelf());
        join.Cluster().Advance(2.2);  // 2.8 s: settled, grass still paused
        EXPECT_TRUE(grass.isPaused);
        join.Cluster().Advance(0.3);  // 3.1 s
        EXPECT_FALSE(grass.isPaused);
        // Letting the grass run again does not close the panel; for a living player that comes
        // between 3.1 s and 5.1 s.
        EXPECT_TRUE(panel.ActiveSelf());
        join.Cluster().Advance(2);  // 5.1 s
        // With 60 the panel and the wait screen close and the listed object comes on. With 0 the
        // route stops before that, so panel and wait screen stay up and the object stays off.
        const bool revived = health > 0;
        EXPECT_EQ(panel.ActiveSelf(), !revived) << health;
        EXPECT_EQ(hidden.ActiveSelf(), revived) << health;
        EXPECT_EQ(wait.ActiveSelf(), !revived) << health;
    }
}

TEST(SecondRevivalRoute, ItNeitherRevivesALivingCharacterNorReachesTheRecordsBags) {
    JoinCluster join(1);
    engine::World& phone = join.Client(0);
    Indicators& vitals = OwnVitals(join, 0);
    engine::GameObject& bag = PlaceBag(join, Vec3(1000, 30, 1000));
    const std::uint32_t body = join.BodyId(0);
    // Net id and position are both kept, because a refused respawn must neither replace the body
    // nor move it.
    const Vec3 standing = join.Body(0)->GetTransform().Position();

    // Full health on request and a kill line from a client are not offered at all.
    const auto& calls = vitals.Calls();
    // Looks through the remote calls the component offers, so a call by either name fails the test
    // even if nothing sends it.
    for (const char* call : {"CmdFullHp", "CmdSendNewKillInfo"})
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [&](const engine::RemoteCall& c) {
            return c.name == call;
        })) << call;

    // A living character's respawn at its own bag goes to the server, which refuses it.
    auto& toggle = phone.CreateObject("Toggle").AddComponent<engine::Toggle>();
    toggle.SetIsOn(true);
    // The ticked toggle marks this point as the chosen one. It is entered by hand because no
    // answer from the server has filled the list.
    vitals.activeSleepingBagsList.push_back(
        {.pointPosition = bag.GetTransform().Position(), .checkmark = &toggle});
    vitals.RespawnPlayer();
    join.Cluster().Advance(0.5);
    EXPECT_EQ(join.BodyId(0), body);
    EXPECT_EQ(join.Body(0)->GetTransform().Position(), standing);
    EXPECT_EQ(join.Server().GetLog().Count("CmdSpawnCharacterOnTargetPosition ignored"), 1u);

    // The route's own bag set is empty: the record's bags are neither listed nor cooled down.
    engine::GameObject& button = phone.CreateObject("RespawnButton");
    button.SetActive(false);
    vitals.respawnButton = &button;
    // Builds a command by hand, addressed to the body's net id and to a method by its type and
    // call name. No client method stands in between, so the checks below show how the server
    // handles the call.
    auto send = [&](const char* call, const engine::NetWriter& arguments) {
        join.Cluster().ClientNet(0).Transport()->Send(
            engine::Channel::Reliable,
            engine::test::raw::Call(engine::MessageType::Command, body,
                                    engine::RemoteCallId(engine::TypeName<Indicators>(), call),
                                    arguments));
    };
    engine::NetWriter bagId;
    engine::NetCodec<std::uint32_t>::Write(bagId, NetIdOf(bag));
    send("CmdCallStartCDonSleepingBag", bagId);
    send("CmdGetRevivalPoints", engine::NetWriter());
    join.Cluster().Advance(0.5);
    EXPECT_EQ(bag.GetComponent<SleepingBagInfo>()->coolDownTime, 0);
    // The button was switched off above, so finding it on shows that the request for revival
    // points was answered.
    EXPECT_TRUE(button.ActiveSelf());
    // The list held the entry pushed by hand earlier. It ends empty, so that entry has gone and
    // the record's bag has not been put in its place.
    EXPECT_TRUE(vitals.activeSleepingBagsList.empty());
    EXPECT_FALSE(join.Record(0)->deathData->death);
}

}  // namespace
}  // namespace game::test
