/*
 * Follows networked objects from spawn to removal, on the server and in the client worlds: who
 * owns them, who is shown them, what happens to them when their owner leaves, and how scene
 * objects are paired between worlds. The tests act on the server, step frames so that the messages
 * can travel, and then look the same network id up in each world. Ids are read before an object is
 * destroyed, because the pointer is of no use afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/SceneLoader.hpp"
#include "tests/cluster/Probe.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {
namespace {

TEST(Spawn, EachConnectionGetsAPlayerObjectShownEverywhereOwnedByItsClient) {
    TestCluster cluster;
    const std::uint32_t first = NetIdOf(cluster.ServerPlayer(0));
    const std::uint32_t second = NetIdOf(cluster.ServerPlayer(1));
    // The exact ids hold because client 0 connects before client 1 and nothing else is spawned
    // before their player objects.
    EXPECT_EQ(first, 2u);  // 0 and 1 are the game's sentinels
    EXPECT_EQ(second, 3u);
    EXPECT_EQ(cluster.ServerNet().Find(first)->OwnerConnection(), cluster.ConnectionOf(0));
    EXPECT_TRUE(cluster.ServerNet().Find(first)->IsServer());

    for (std::size_t c = 0; c < 2; ++c) {
        // Each client must see both player objects but own just one: client 0 owns id 2 and sees
        // id 3 as the other's, client 1 the reverse.
        NetworkIdentity* own = cluster.ClientNet(c).Find(c == 0 ? first : second);
        NetworkIdentity* other = cluster.ClientNet(c).Find(c == 0 ? second : first);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_TRUE(own->IsClient());
        EXPECT_TRUE(own->IsOwned());
        EXPECT_FALSE(other->IsOwned());
        EXPECT_EQ(own->AssetKey(), "TestPlayer");
        EXPECT_NE(own->GetGameObject().GetComponent<Probe>(), nullptr);
    }
}

TEST(Spawn, ObjectsAppearWithTheirPoseAndGoWhenDestroyed) {
    TestCluster cluster;
    GameObject* crate =
        cluster.ServerNet().Spawn("TestCrate", Vec3(4, 5, 6), EulerDegrees(0, 90, 0));
    ASSERT_NE(crate, nullptr);
    // Kept as a number, since the lookups after Destroy can no longer go through the crate.
    const std::uint32_t id = NetIdOf(crate);
    cluster.Advance(0.1);
    NetworkIdentity* copy = cluster.ClientNet(1).Find(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().y, 5);
    EXPECT_FALSE(copy->IsOwned());

    cluster.ServerNet().Destroy(*crate);
    cluster.Advance(0.1);
    EXPECT_EQ(cluster.ServerNet().Find(id), nullptr);
    EXPECT_EQ(cluster.ClientNet(0).Find(id), nullptr);
    EXPECT_EQ(cluster.ClientNet(1).Find(id), nullptr);
    // A crate carries a Probe too, so a copy left behind would make this three.
    EXPECT_TRUE(cluster.Client(1).FindObjectsOfType<Probe>().size() == 2);  // the players'
}

TEST(Spawn, HiddenObjectsNeverReachClientsByThemselves) {
    TestCluster cluster;
    GameObject* hidden =
        cluster.ServerNet().Spawn("TestCrate", Vec3(1), Identity(), {.hidden = true});
    GameObject* shown = cluster.ServerNet().Spawn("TestCrate", Vec3(2), Identity());
    const std::uint32_t hiddenId = NetIdOf(hidden);
    cluster.Advance(0.2);
    // A client that joins later is shown the same.
    const std::size_t late = cluster.AddClient();
    cluster.ConnectAll();
    cluster.Advance(0.2);

    // Hidden concerns the clients alone: the server still finds the object under its id.
    EXPECT_EQ(cluster.ServerNet().Find(hiddenId), hidden->GetComponent<NetworkIdentity>());
    EXPECT_TRUE(hidden->GetComponent<NetworkIdentity>()->IsHidden());
    for (std::size_t c = 0; c <= late; ++c) {
        EXPECT_EQ(cluster.ClientNet(c).Find(hiddenId), nullptr);
        EXPECT_NE(cluster.ClientNet(c).Find(NetIdOf(shown)), nullptr);
        // Three players and the shown crate, nothing else.
        EXPECT_EQ(cluster.Client(c).FindObjectsOfType<Probe>().size(), 4u);
    }
    // Calls on a hidden object reach no client.
    hidden->GetComponent<Probe>()->BroadcastStart();
    cluster.Advance(0.1);
    for (std::size_t c = 0; c <= late; ++c)
        for (Probe* probe : cluster.Client(c).FindObjectsOfType<Probe>())
            EXPECT_EQ(probe->rpcStarts, 0);
}

TEST(Spawn, NetworkIdsAreNeverReused) {
    TestCluster cluster;
    std::set<std::uint32_t> seen = {NetIdOf(cluster.ServerPlayer(0)),
                                    NetIdOf(cluster.ServerPlayer(1))};
    for (int round = 0; round < 20; ++round) {
        // Even rounds spawn a hidden crate and odd rounds a shown one, so both kinds are held
        // against the same set of used ids.
        GameObject* crate =
            cluster.ServerNet().Spawn("TestCrate", Vec3(0), Identity(), {.hidden = round % 2 == 0});
        // The set's insert reports false for a value it already holds, which is how a reused id
        // would show.
        EXPECT_TRUE(seen.insert(NetIdOf(crate)).second);
        cluster.ServerNet().Destroy(*crate);
        cluster.Step();
    }
    // A reconnecting client gets a new connection id and a new player object id.
    const ConnectionId before = cluster.ConnectionOf(0);
    // The frames after Disconnect let the server drop the old connection before ConnectAll brings
    // the client back and waits until it is bound again.
    cluster.ClientNet(0).Disconnect();
    cluster.Advance(0.1);
    cluster.ConnectAll();
    EXPECT_GT(cluster.ConnectionOf(0), before);
    EXPECT_TRUE(seen.insert(NetIdOf(cluster.ServerPlayer(0))).second);
}

TEST(Spawn, DisconnectDestroysThePlayerObjectAndLeavesOwnedObjectsWithoutOwner) {
    TestCluster cluster;
    GameObject* body = cluster.ServerNet().Spawn("TestCharacter", Vec3(0), Identity(),
                                                 {.owner = cluster.ConnectionOf(0)});
    // Must be read while client 0 is still connected, because the player object is looked up
    // through its connection.
    const std::uint32_t playerId = NetIdOf(cluster.ServerPlayer(0));
    int disconnects = 0;
    cluster.ServerNet().onDisconnect = [&](ConnectionId) { ++disconnects; };
    cluster.Advance(0.1);
    cluster.ClientNet(0).Disconnect();
    cluster.Advance(0.1);

    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(cluster.ServerNet().Find(playerId), nullptr);
    EXPECT_EQ(cluster.ClientNet(1).Find(playerId), nullptr);
    ASSERT_NE(cluster.ServerNet().Find(NetIdOf(body)), nullptr);  // the body stays
    // The object outlives its owner: only the ownership is cleared, while the player object is
    // destroyed.
    EXPECT_EQ(body->GetComponent<NetworkIdentity>()->OwnerConnection(), kNoConnection);
    EXPECT_EQ(cluster.ServerNet().PlayerCount(), 1);
    // The client that left dropped what the server had shown it.
    EXPECT_FALSE(cluster.Client(0).ClientActive());
    EXPECT_TRUE(cluster.Client(0).FindObjectsOfType<Probe>().empty());
}

// Ownership at the moment of leaving decides, not the owner given at spawn. When client 0 leaves,
// it owns the object that began with client 1, no longer owns the one handed to client 1, and its
// third object is already gone.
TEST(Spawn, AConnectionLeavingReleasesWhatItOwnsAtThatTime) {
    TestCluster cluster;
    NetworkServer& server = cluster.ServerNet();
    auto spawnFor = [&](std::size_t client) {
        return server.Spawn("TestCharacter", Vec3(0), Identity(),
                            {.owner = cluster.ConnectionOf(client)});
    };
    GameObject* given = spawnFor(1);
    GameObject* takenBack = spawnFor(0);
    GameObject* destroyed = spawnFor(0);
    server.GiveOwnership(*given->GetComponent<NetworkIdentity>(), cluster.ConnectionOf(0));
    server.GiveOwnership(*takenBack->GetComponent<NetworkIdentity>(), cluster.ConnectionOf(1));
    // Nothing is expected of this object later; the disconnect just has to cope with a former
    // possession that no longer exists.
    server.Destroy(*destroyed);
    cluster.Advance(0.1);
    cluster.ClientNet(0).Disconnect();
    cluster.Advance(0.1);

    EXPECT_EQ(given->GetComponent<NetworkIdentity>()->OwnerConnection(), kNoConnection);
    // Releasing by the owner at spawn would clear this one by mistake, as it was spawned for
    // client 0.
    EXPECT_EQ(takenBack->GetComponent<NetworkIdentity>()->OwnerConnection(),
              cluster.ConnectionOf(1));
}

// The parameter tells whether the client loads the scene before it connects (true) or only after
// the server's messages have reached it (false).
class SceneSpawn : public ::testing::TestWithParam<bool> {};

TEST_P(SceneSpawn, SceneObjectsAreMatchedByTheirSceneId) {
    const bool clientLoadsFirst = GetParam();
    ClusterOptions options;
    options.clients = 1;
    // Connecting is put off so that the scene can be loaded on either side first.
    options.connectClients = false;
    TestCluster cluster(options);
    if (clientLoadsFirst) SceneLoader::Of(cluster.Client(0)).LoadScene("TestScene");
    SceneLoader::Of(cluster.Server()).LoadScene("TestScene");
    cluster.Advance(0.1);
    GameObject* manager = cluster.Server().FindObject("SceneManager");
    ASSERT_NE(manager, nullptr);
    const std::uint32_t id = NetIdOf(manager);
    EXPECT_GE(id, 2u);

    cluster.ConnectAll();
    // The server calls the scene object before the client may have loaded its copy.
    manager->GetComponent<Probe>()->BroadcastStart();
    // When the client loads late, the spawn and the call both arrive in these frames, while it has
    // no object to apply them to.
    cluster.Advance(0.1);
    if (!clientLoadsFirst) {
        SceneLoader::Of(cluster.Client(0)).LoadScene("TestScene");
        cluster.Advance(0.1);
    }
    GameObject* copy = cluster.Client(0).FindObject("SceneManager");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(NetIdOf(copy), id);
    EXPECT_EQ(cluster.ClientNet(0).Find(id), copy->GetComponent<NetworkIdentity>());
    // Exactly one: a call that came before the copy existed is neither lost nor run twice.
    EXPECT_EQ(copy->GetComponent<Probe>()->rpcStarts, 1);
    // Matched, not made a second time.
    int copies = 0;
    for (NetworkIdentity* identity : cluster.Client(0).FindObjectsOfType<NetworkIdentity>())
        copies += identity->SceneId() == 7;
    // 7 is the scene id that TestScene gives its manager; a second object made from the spawn
    // message would raise the count.
    EXPECT_EQ(copies, 1);
}

// Bool yields false and true, and the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(Order, SceneSpawn, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ClientLoadsFirst" : "SpawnArrivesFirst");
});

}  // namespace
}  // namespace engine::test
