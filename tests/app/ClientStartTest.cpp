#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/present/ui/Button.hpp"
#include "game/app/client/ClientProgram.hpp"
#include "game/core/NoticePanel.hpp"

namespace game {
namespace {

// Without a development account there is no way to sign in yet: the screen says so, and it
// stays through the menu scene's load.
TEST(ClientProgram, StartedWithoutADevelopmentAccountItSaysSoOnScreen) {
    const auto folder = std::filesystem::temp_directory_path() / "fh-client-start";
    ClientProgram client(ClientSettings{.dataFolder = std::filesystem::path(FH_SOURCE_DIR) / "data",
                                        .headless = true,
                                        .protectedFolder = folder});
    ASSERT_TRUE(client.Start());
    client.GetWorld().Run(0.5);
    NoticePanel* notice = NoticePanel::Showing(client.GetWorld());
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->Text().find("no sign-in screen"), std::string::npos) << notice->Text();
    EXPECT_FALSE(notice->retryButton->GetGameObject().ActiveSelf());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game
