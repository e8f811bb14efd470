#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.hpp"
#include "engine/platform/Device.hpp"
#include "game/accounts/signin/AuthManager.hpp"
#include "game/accounts/signin/UserProfileManager.hpp"
#include "game/app/client/ClientProgram.hpp"
#include "game/core/NoticePanel.hpp"

namespace game {
namespace {

// Without a development account the player meets the sign-in screen, which stays through the
// menu scene's load; the phone has its device id from the first start on. Without an advert
// network it shows no adverts and reports nothing about them.
TEST(ClientProgram, StartedWithoutADevelopmentAccountItOpensTheSignInScreen) {
    const auto folder = std::filesystem::temp_directory_path() / "fh-client-start";
    std::filesystem::remove_all(folder);
    ClientProgram client(ClientSettings{.dataFolder = std::filesystem::path(FH_SOURCE_DIR) / "data",
                                        .headless = true,
                                        .protectedFolder = folder / "protected"});
    std::vector<std::string> advertLines;
    client.GetWorld().GetLog().AddSink([&](const engine::Log::Entry& entry) {
        for (const char* word : {"advert", "Interstitial", "Rewarded", "Ads "})
            if (entry.text.find(word) != std::string::npos) advertLines.push_back(entry.text);
    });
    ASSERT_TRUE(client.Start());
    engine::World& world = client.GetWorld();
    world.Run(0.5);
    EXPECT_TRUE(advertLines.empty()) << advertLines.front();
    EXPECT_EQ(engine::SceneLoader::Of(world).ActiveSceneName(), "MainMenu");
    EXPECT_EQ(NoticePanel::Showing(world), nullptr);
    auto* auth = world.FindObjectOfType<AuthManager>();
    ASSERT_NE(auth, nullptr);
    ASSERT_TRUE(auth->authPanel);
    EXPECT_TRUE(auth->authPanel->ActiveInHierarchy());
    EXPECT_FALSE(auth->regPanel->ActiveSelf());
    EXPECT_FALSE(auth->BANMassageCanvasObject->ActiveSelf());
    EXPECT_EQ(auth->userProfileManager.Get(), world.FindObjectOfType<UserProfileManager>());
    ASSERT_NE(engine::Device::Of(world), nullptr);
    EXPECT_TRUE(engine::Device::IsValidId(engine::Device::Of(world)->DeviceId()));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
