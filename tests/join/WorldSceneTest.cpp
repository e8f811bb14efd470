// The shipped world scene "Map1" as each role loads it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/join/GameCatalogue.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

// Steps the world until the load is done, for at most 200 frames of 1/60 s, about 3.3 s. One more
// frame follows before the caller looks at the scene. A null load gives false.
bool Loaded(engine::World& world, const std::shared_ptr<engine::SceneLoad>& load) {
    for (int i = 0; i < 200 && load && !load->isDone; ++i) world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    return load && load->isDone;
}

// Every object the client-only lists of the tables name is in the scene; the server removes
// them all at start, a client keeps them.
TEST(WorldScene, TheServerRemovesEveryClientOnlyObjectTheSceneCarries) {
    const auto tables = GameTables::Load(std::filesystem::path(FH_SOURCE_DIR) / "data/tables");
    // Joins both client-only lists. The two assertions below keep the test from passing just
    // because a list came out empty.
    std::vector<std::string> names = tables->ForDestroyOnServer;
    names.insert(names.end(), tables->forServerOnlyNewl.begin(), tables->forServerOnlyNewl.end());
    ASSERT_FALSE(tables->ForDestroyOnServer.empty());
    ASSERT_FALSE(tables->forServerOnlyNewl.empty());

    // No players are needed: the shipped world on the server is what the names are looked up in.
    JoinCluster join(0, nullptr, JoinCluster::ServerWorld::Shipped);
    engine::World client(engine::World::Role::Client, {.logEcho = false});
    engine::Assets::Of(client).SetCatalogue(GameCatalogue());
    // Set before the scene loads, so the tables are there when its objects start.
    client.Statics<WorldContent>().tables = tables;
    ASSERT_TRUE(Loaded(client, engine::SceneLoader::Of(client).LoadScene("Map1")));
    join.Cluster().Step();

    for (const std::string& name : names) {
        // Shows that the name is really in the scene. Without it a misspelt name would pass the
        // server's check, since nothing of that name could be found there either.
        EXPECT_NE(client.FindObject(name), nullptr) << name << " is not in the scene";
        EXPECT_EQ(join.Server().FindObject(name), nullptr) << name << " stayed on the server";
    }
}

TEST(WorldScene, StartMap1LoadsTheWorldSceneAnewInPlaceOfTheLoadedOne) {
    engine::World client(engine::World::Role::Client, {.logEcho = false});
    engine::Assets::Of(client).SetCatalogue(GameCatalogue());
    ASSERT_TRUE(Loaded(client, engine::SceneLoader::Of(client).LoadScene("Map1")));
    // A Ref turns false once its object is destroyed, so it can be polled while the old scene
    // goes; a plain pointer would dangle.
    engine::Ref<GameMultiplayerManager> first = GameMultiplayerManager::Instance(client);
    ASSERT_TRUE(first);
    first->StartMap1();
    for (int i = 0; i < 200 && first; ++i) client.Step(1.0 / 60);
    EXPECT_FALSE(first);  // the loaded scene went
    GameMultiplayerManager* second = nullptr;
    // The new manager may come some frames after the old one went, so null is expected at first
    // and the search gets its own 200 frames.
    for (int i = 0; i < 200 && !second; ++i) {
        client.Step(1.0 / 60);
        second = GameMultiplayerManager::Instance(client);
    }
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(engine::SceneLoader::Of(client).ActiveSceneName(), "Map1");
}

}  // namespace
}  // namespace game::test
