/*
 * Tests the gathering bushes in two set-ups. A NodeCluster shows that the server spawns the bushes
 * of its table, and a JoinCluster with streaming shows how the gathered state reaches a client's
 * copy. The second test drives the server's bush directly and reads the result from the copy.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/world/nodes/ResourceBush.hpp"
#include "tests/join/JoinCluster.hpp"
#include "tests/nodes/NodeCluster.hpp"
#include "tests/streaming/StreamingWorld.hpp"

namespace game::test {

TEST(BushTest, TheServerSpawnsEveryBushOfTheListAtStart) {
    NodeCluster nodes{1, {}, {{engine::Vec3(10, 2, 20), 30}, {engine::Vec3(40, 1, 5), 0}}};
    nodes.Cluster().Advance(0.2);
    std::vector<ResourceBush*> bushes = nodes.Server().FindObjectsOfType<ResourceBush>(true);
    ASSERT_EQ(bushes.size(), 2u);
    for (ResourceBush* bush : bushes) {
        // A net id other than zero shows that the bush was spawned on the network and not merely
        // created.
        EXPECT_NE(bush->GetGameObject().GetComponent<engine::NetworkIdentity>()->NetId(), 0u);
        EXPECT_EQ(bush->GetGameObject().Tag(), "Nettle");
        EXPECT_FALSE(bush->gethered);
    }
    EXPECT_EQ(bushes[0]->GetTransform().Position(), engine::Vec3(10, 2, 20));
    EXPECT_EQ(bushes[1]->GetTransform().Position(), engine::Vec3(40, 1, 5));
}

TEST(BushTest, AGatheredBushIsHiddenOnStreamingClientsUntilItsCoolDownEnds) {
    JoinCluster join(1, StreamingCatalogue());
    const engine::Vec3 site = CharacterPosition(join, 0) + engine::Vec3(100, 0, 0);
    engine::GameObject* bush = SpawnWorldObject(join, "Bush_Nettle", site);
    // Walking to 10 units from the bush brings it into the client's streamed surroundings.
    Walk(join, 0, site + engine::Vec3(0, 0, -10));
    ASSERT_NE(Copy(join, 0, NetIdOf(*bush)), nullptr);
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());

    auto* resource = bush->GetComponent<ResourceBush>();
    // The flag is set by hand before the cool-down starts; the cool-down's end clears it.
    resource->gethered = true;
    resource->ResCD();
    join.Cluster().Advance(0.3);
    EXPECT_FALSE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());

    // With the 0.3 seconds above, 0.7 seconds of the cool-down remain here; the next two seconds
    // pass its end.
    join.Cluster().Advance(ResourceBush::CoolDownSeconds - 1);
    EXPECT_TRUE(resource->gethered);
    join.Cluster().Advance(2);
    EXPECT_FALSE(resource->gethered);
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());
}

}  // namespace game::test
