/*
 * Loads a scene spread over several frames and checks what is in the world afterwards. A catalogue
 * built in memory supplies one template and two scenes; the loader creates a limited number of
 * objects a frame while the test steps the world and samples the progress. Objects from before the
 * load go, except the one marked to be kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/World.hpp"

namespace {

using engine::World;

TEST(SceneLoader, ReplacesTheSceneWithProgressAndKeepsPersistentObjects) {
    World world(World::Role::Client, {.logEcho = false, .logCapture = true});
    auto catalogue = std::make_shared<engine::AssetCatalogue>(engine::ComponentTypes{});
    catalogue->AddTemplates(nlohmann::json::parse(R"({"templates": [{"key": "Rock"}]})"), "t");
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 10; ++i) objects.push_back({{"template", "Rock"}, {"position", {i, 0, 0}}});
    objects.push_back({{"name", "Sun"}});
    catalogue->AddScene({{"name", "Map1"}, {"objects", objects}}, "map.json");
    catalogue->AddScene({{"name", "LobbyScene"}}, "lobby.json");
    engine::Assets::Of(world).SetCatalogue(catalogue);
    auto& loader = engine::SceneLoader::Of(world);
    // Eleven objects at four a frame take three frames: 4, 8, then the last 3, which gives the
    // progress values checked below.
    loader.SetObjectsPerFrame(4);

    auto& kept = world.CreateObject("Manager");
    world.KeepAcrossScenes(kept);
    world.CreateObject("LobbyThing");

    auto load = loader.LoadScene("Map1");
    ASSERT_TRUE(load);
    std::vector<float> progress;
    while (!load->isDone) {
        world.Step(0.01);
        progress.push_back(load->progress);
    }
    EXPECT_EQ(progress, (std::vector<float>{4 / 11.f, 8 / 11.f, 1.f}));
    EXPECT_EQ(loader.ActiveSceneName(), "Map1");
    EXPECT_EQ(world.ObjectCount(), 12u);  // ten rocks, the sun, the kept manager
    EXPECT_NE(world.FindObject("Manager"), nullptr);
    EXPECT_EQ(world.FindObject("LobbyThing"), nullptr);
    EXPECT_NE(world.FindObject("Sun"), nullptr);

    // An unknown name gives a null load and a log line, not an exception.
    EXPECT_EQ(loader.LoadScene("Nowhere"), nullptr);
    EXPECT_TRUE(world.GetLog().Contains("unknown scene 'Nowhere'"));
}

}  // namespace
