/*
 * Plays sounds in a headless world and reads back from a recorder what would have been heard:
 * one-shots with their point, volume, range and time, running loops, and the listener's position.
 * The fixture starts the presentation with the shipped data, which the clip names refer to. Clip
 * recipes are tested without a world, by turning them into samples directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "engine/present/audio/ClipRecipe.hpp"
#include "engine/present/audio/NullAudio.hpp"
#include "engine/present/render/Camera.hpp"

namespace engine::test {
namespace {

struct AudioFixture {
    World world{World::Role::Client, {.name = "client", .logEcho = false, .logCapture = true}};
    Presentation& presentation = Presentation::Of(world);
    AudioSystem& audio = presentation.GetAudio();
    // Dereferenced before the constructor body calls Start, so the recorder has to exist as soon
    // as the presentation does. The members above are needed in this order.
    NullAudio& recorder = *audio.Recorder();

    AudioFixture() {
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(presentation.Start({.headless = true, .dataFolder = FH_SOURCE_DIR "/data"}));
    }
};

TEST(AudioRecording, OneShotsAreRecordedWithPointVolumeDistanceAndTime) {
    AudioFixture f;
    f.world.Run(0.5);
    f.audio.PlayClipAtPoint("AxeSwing", {1, 2, 3}, 0.5f, 40);
    f.audio.PlayClipAtPoint("NoSuchSound", {0, 0, 0});
    f.audio.PlayClipAtPoint("NoSuchSound", {0, 0, 0});
    // Three calls leave one record: an unknown clip is not recorded, and its two plays are logged
    // once.
    ASSERT_EQ(f.recorder.PlayedSounds().size(), 1u);
    const auto& played = f.recorder.PlayedSounds()[0];
    EXPECT_EQ(played.clip, "AxeSwing");
    EXPECT_EQ(played.position, Vec3(1, 2, 3));
    EXPECT_EQ(played.volume, 0.5f);
    EXPECT_EQ(played.maxDistance, 40);
    EXPECT_NEAR(played.time, 0.5, 1e-9);
    EXPECT_EQ(f.world.GetLog().Count("unknown sound 'NoSuchSound'"), 1u);
}

TEST(AudioRecording, LoopsFollowTheirObjectAndStopWithIt) {
    AudioFixture f;
    GameObject& furnace = f.world.CreateObject("Furnace");
    auto& source = furnace.AddComponent<AudioSource>();
    source.clip = "FurnaceFire";
    source.loop = true;
    source.Play();
    ASSERT_EQ(f.recorder.Loops().size(), 1u);
    furnace.GetTransform().SetPosition({5, 0, 5});
    f.world.Step(0.02);
    EXPECT_EQ(f.recorder.Loops().begin()->second.position, Vec3(5, 0, 5));
    // Deactivating the object ends the loop at once, without a step.
    furnace.SetActive(false);
    EXPECT_TRUE(f.recorder.Loops().empty());
    furnace.SetActive(true);
    // Played again so that a loop is running when the object is destroyed; otherwise the empty
    // list below would prove nothing.
    source.Play();
    f.world.Destroy(&furnace);
    f.world.Step(0.02);
    EXPECT_TRUE(f.recorder.Loops().empty());

    // The listener sits at the main camera.
    GameObject& eye = f.world.CreateObject("Eye");
    eye.AddComponent<Camera>();
    eye.GetTransform().SetPosition({0, 10, 0});
    f.world.Step(0.02);
    EXPECT_EQ(f.recorder.Listener(), Vec3(0, 10, 0));
}

TEST(AudioClips, RecipesMakeShortAudibleClipsAndBadOnesAreRefused) {
    ClipRecipe recipe = ClipRecipe::FromJson(
        nlohmann::json::parse(R"({"name": "t", "tone": 440, "seconds": 0.1, "decay": 0})"));
    AudioClip clip = recipe.Synthesise(8000);
    // 0.1 s at 8000 samples per second.
    EXPECT_EQ(clip.samples.size(), 800u);
    int peak = 0;
    for (auto s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 20000);
    EXPECT_EQ(recipe.Synthesise(8000).samples, clip.samples);  // deterministic

    for (const char* bad : {R"({"tone": 440})", R"({"name": "x", "seconds": 0})",
                            R"({"name": "x", "seconds": "long"})"})
        EXPECT_THROW(ClipRecipe::FromJson(nlohmann::json::parse(bad)), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
