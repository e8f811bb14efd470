#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/core/MyNetworkIdentity.hpp"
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
    Walk(join, 0, site + engine::Vec3(0, 0, -10));
    ASSERT_NE(Copy(join, 0, NetIdOf(*bush)), nullptr);
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());

    auto* resource = bush->GetComponent<ResourceBush>();
    resource->gethered = true;
    resource->ResCD();
    join.Cluster().Advance(0.3);
    EXPECT_FALSE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());

    join.Cluster().Advance(ResourceBush::CoolDownSeconds - 1);
    EXPECT_TRUE(resource->gethered);
    join.Cluster().Advance(2);
    EXPECT_FALSE(resource->gethered);
    EXPECT_TRUE(Copy(join, 0, NetIdOf(*bush))->ActiveSelf());
}

// Copies of components of type T on a phone, by the network id they stand for (a streamed copy's
// or the networking layer's own).
template <class T>
std::map<std::uint32_t, std::vector<engine::GameObject*>> CopiesOf(engine::World& phone) {
    std::map<std::uint32_t, std::vector<engine::GameObject*>> copies;
    for (T* copy : phone.FindObjectsOfType<T>(true)) {
        engine::GameObject& object = copy->GetGameObject();
        std::uint32_t id = 0;
        if (auto* shown = object.template GetComponent<engine::NetworkIdentity>())
            id = shown->NetId();
        if (auto* streamed = object.template GetComponent<MyNetworkIdentity>())
            id = streamed->netId;
        copies[id].push_back(&object);
    }
    return copies;
}

// The shipped server world makes its bushes and loot boxes hidden from the networking layer:
// a phone holds exactly those its player streams, one copy each, and a gathered bush is hidden.
TEST(BushTest, TheShippedWorldShowsBushesAndLootBoxesOnlyThroughStreaming) {
    JoinCluster join(1, nullptr, JoinCluster::ServerWorld::Shipped);
    join.Cluster().Advance(0.5);
    std::vector<ResourceBush*> bushes = join.Server().FindObjectsOfType<ResourceBush>(true);
    ASSERT_GT(bushes.size(), 100u);
    ASSERT_FALSE(join.Server().FindObjectsOfType<BoxBreaker>(true).empty());

    auto holdsOnlyStreamed = [&] {
        const std::set<std::uint32_t> streamed = StreamedIds(join, 0);
        for (const auto& copies :
             {CopiesOf<ResourceBush>(join.Client(0)), CopiesOf<BoxBreaker>(join.Client(0))})
            for (const auto& [id, objects] : copies) {
                EXPECT_TRUE(streamed.contains(id)) << id << " is held but not streamed";
                EXPECT_EQ(objects.size(), 1u) << id;
            }
    };
    holdsOnlyStreamed();

    const engine::Vec3 start = CharacterPosition(join, 0);
    ResourceBush* nearest = bushes.front();
    for (ResourceBush* bush : bushes)
        if (glm::length(bush->GetTransform().Position() - start) <
            glm::length(nearest->GetTransform().Position() - start))
            nearest = bush;
    const std::uint32_t id = NetIdOf(nearest->GetGameObject());
    Walk(join, 0, nearest->GetTransform().Position() + engine::Vec3(0, 0, -3), 60);
    holdsOnlyStreamed();
    ASSERT_EQ(CopiesOf<ResourceBush>(join.Client(0))[id].size(), 1u);
    EXPECT_TRUE(CopiesOf<ResourceBush>(join.Client(0))[id].front()->ActiveSelf());

    nearest->gethered = true;
    nearest->ResCD();
    join.Cluster().Advance(0.3);
    auto copies = CopiesOf<ResourceBush>(join.Client(0));
    for (engine::GameObject* copy : copies[id]) EXPECT_FALSE(copy->ActiveSelf());
}

}  // namespace game::test
