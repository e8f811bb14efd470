/*
 * Checks who becomes the instance when several components of one type wake in a world. The first
 * Singleton to wake holds the place and a later copy destroys its own object; LastWoken hands its
 * slot to the newest and leaves the earlier ones alone. Instances are looked up by world, so two
 * worlds do not share one. The scene fixture registers component types and templates, then loads
 * scenes to tell persistent from scene-bound singletons, and its templates also feed the object
 * pool tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ObjectPool.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Singleton.hpp"
#include "engine/core/SingletonPersistent.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::World;

struct Chunks : engine::Singleton<Chunks> {
    // Counts wakes on the instance, to show that a later copy does not wake the winner again.
    int wakes = 0;
    void OnAwake() override { ++wakes; }
};
struct Loading : engine::SingletonPersistent<Loading> {};
struct Pooled : engine::Component {};
struct Hud : engine::Component {
    // Claiming is explicit here, unlike in the types above that derive from a singleton base.
    void Awake() override { engine::LastWoken<Hud>::Claim(*this); }
};

TEST(Singleton, FirstToWakeWinsAndACopyDestroysItsOwnObject) {
    World world(World::Role::Client, {.logEcho = false});
    auto& first = world.CreateObject("a").AddComponent<Chunks>();
    auto& secondObject = world.CreateObject("b");
    // The copy wakes inside AddComponent, so its object is marked for destruction before the next
    // step.
    secondObject.AddComponent<Chunks>();
    EXPECT_EQ(Chunks::Instance(world), &first);
    EXPECT_TRUE(secondObject.IsDestroying());
    EXPECT_EQ(first.wakes, 1);
    // A frame passes after the copy was marked; the first must still hold the place.
    world.Step(0.01);
    EXPECT_EQ(Chunks::Instance(world), &first);
}

TEST(Singleton, EachWorldHasItsOwnInstance) {
    World server(World::Role::Server, {.logEcho = false});
    World client(World::Role::Client, {.logEcho = false});
    auto& a = server.CreateObject("a").AddComponent<Chunks>();
    auto& b = client.CreateObject("b").AddComponent<Chunks>();
    EXPECT_EQ(Chunks::Instance(server), &a);
    EXPECT_EQ(Chunks::Instance(client), &b);
}

TEST(Singleton, DestroyedInstanceCountsAsNoneAndANewOneTakesOver) {
    World world(World::Role::Client, {.logEcho = false});
    auto& old = world.CreateObject("a").AddComponent<Chunks>();
    EXPECT_EQ(Chunks::Instance(world), &old);
    world.Destroy(&old.GetGameObject());
    // No step has run yet: an object marked for destruction already counts as gone.
    EXPECT_EQ(Chunks::Instance(world), nullptr);
    auto& replacement = world.CreateObject("b").AddComponent<Chunks>();
    // Whatever the old object does on its way out in this step, the replacement must keep the
    // place.
    world.Step(0.01);
    EXPECT_EQ(Chunks::Instance(world), &replacement);
}

TEST(LastWoken, TheLastToWakeWinsAndNoCopyRemovesItself) {
    World world(World::Role::Client, {.logEcho = false});
    EXPECT_EQ(engine::LastWoken<Hud>::Instance(world), nullptr);
    auto& first = world.CreateObject("a").AddComponent<Hud>();
    auto& second = world.CreateObject("b").AddComponent<Hud>();
    EXPECT_EQ(engine::LastWoken<Hud>::Instance(world), &second);
    world.Step(0.01);
    EXPECT_FALSE(first.GetGameObject().IsDestroying());
    // The slot holds only the last one: when it goes, none is left, not the earlier copy.
    world.Destroy(&second.GetGameObject());
    EXPECT_EQ(engine::LastWoken<Hud>::Instance(world), nullptr);
    world.Step(0.01);
    EXPECT_EQ(engine::LastWoken<Hud>::Instance(world), nullptr);
}

class SceneSingletons : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentTypes types;
        types.Register<Chunks>("Chunks");
        types.Register<Loading>("Loading");
        types.Register<Pooled>("Pooled");
        auto catalogue = std::make_shared<engine::AssetCatalogue>(types);
        catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [
            {"key": "Chunks", "components": [{"type": "Chunks"}]},
            {"key": "Loading", "components": [{"type": "Loading"}]},
            {"key": "Pooled", "components": [{"type": "Pooled"}]}]})"),
                                "test");
        // Both scenes hold the same two singletons, so loading the second makes each meet a copy
        // or a successor.
        for (const char* name : {"One", "Two"})
            catalogue->AddScene(
                nlohmann::json{{"name", name},
                               {"objects", {{{"template", "Chunks"}}, {{"template", "Loading"}}}}},
                "test");
        engine::Assets::Of(world).SetCatalogue(catalogue);
    }
    // The name must be in the catalogue: LoadScene returns null for an unknown scene, and the loop
    // reads load at once.
    void Load(const char* scene) {
        auto load = engine::SceneLoader::Of(world).LoadScene(scene);
        while (!load->isDone) world.Step(0.01);
        world.Step(0.01);
    }
    World world{World::Role::Client, {.logEcho = false}};
};

TEST_F(SceneSingletons, PersistentInstanceSurvivesAndTheLaterCopyRemovesItself) {
    Load("One");
    Loading* loading = Loading::Instance(world);
    Chunks* chunks = Chunks::Instance(world);
    ASSERT_TRUE(loading && chunks);
    Load("Two");
    EXPECT_EQ(Loading::Instance(world), loading);
    EXPECT_EQ(world.FindObjectsOfType<Loading>().size(), 1u);
    // The scene-bound singleton went with its scene; the new scene's copy took over.
    ASSERT_NE(Chunks::Instance(world), nullptr);
    EXPECT_NE(Chunks::Instance(world), chunks);
    EXPECT_EQ(world.FindObjectsOfType<Chunks>().size(), 1u);
}

TEST_F(SceneSingletons, PoolGetOnEmptyPoolMakesExactlyOneInactiveCopy) {
    const auto* source = engine::Assets::Of(world).Catalogue()->FindTemplate("Pooled");
    engine::ObjectPool<Pooled> pool(world, *source);
    Pooled* copy = pool.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf());
    // Passing true counts inactive objects too; without it the copy would be missed.
    EXPECT_EQ(world.FindObjectsOfType<Pooled>(true).size(), 1u);
    EXPECT_EQ(pool.QueuedCount(), 0u);
}

TEST_F(SceneSingletons, PoolHandsOutOldestFirstAndDeactivatesReturns) {
    const auto* source = engine::Assets::Of(world).Catalogue()->FindTemplate("Pooled");
    engine::ObjectPool<Pooled> pool(world, *source);
    pool.AddObjects(2);
    Pooled* a = pool.Get();
    Pooled* b = pool.Get();
    EXPECT_NE(a, b);
    // Switched on so that the check after the return proves the pool switched it off.
    a->GetGameObject().SetActive(true);
    pool.ReturnToPool(a);
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    pool.ReturnToPool(b);
    // a went back before b, so it comes out first.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
}

}  // namespace
