// The provider's profile card drawn in a real window under a private Xvfb, with the picture it
// downloaded from this machine; the pictures stay in the build folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/accounts/signin/ProfilePicture.hpp"
#include "game/accounts/signin/ProviderLogin.hpp"
#include "game/app/ProgramData.hpp"
#include "tests/present/DrawingWindow.hpp"
#include "tests/present/ScreenPixels.hpp"
#include "tests/present/XvfbDisplay.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(FH_SOURCE_DIR) / "data";
// The backdrop of the second test identity's picture.
const engine::Vec3 kSashaBackdrop{0.25f * 255, 0.55f * 255, 0.85f * 255};

// The path runs from a local HTTP server through the card's UpdateUI routine to the screen, and
// the check is made on the saved screenshot's pixels rather than on the sprite key alone.
TEST(ProfileCardDrawing, TheCardShowsTheDownloadedPictureInPlaceOfItsOwn) {
    engine::test::XvfbDisplay display;
    // Without a running X server there is nothing to draw on, so the test is skipped with the
    // display's own reason instead of failing.
    if (!display.Running()) GTEST_SKIP() << display.Error();
    httplib::Server server;
    const std::string picture =
        engine::ReadFileText(kData / "standin" / "pictures" / "standin-sasha.png").value_or("");
    // The handler holds `picture` by reference and runs on the server's side, so the string has to
    // outlive the serving thread, which is joined at the end of the test.
    server.Get("/sasha.png", [&](const httplib::Request&, httplib::Response& out) {
        out.set_content(picture, "image/png");
    });
    // Binding comes first because it yields the port that the picture's address needs; listening
    // blocks, so it gets a thread of its own.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    engine::World world{engine::World::Role::Client,
                        {.name = "client", .logEcho = false, .logCapture = true}};
    {
        const ProgramData data = ProgramData::Load(kData, ComponentSet::Client);
        // The catalogue has to be in place before Instantiate can look up "SignInCanvas" by its
        // key.
        engine::Assets::Of(world).SetCatalogue(data.catalogue);
        engine::Presentation& presentation = engine::Presentation::Of(world);
        ASSERT_TRUE(presentation.Start(engine::test::DrawingWindow(kData)));
        auto& login =
            *engine::Assets::Of(world).Instantiate("SignInCanvas")->GetComponent<ProviderLogin>();
        world.Step(1.0 / 30);
        login.StartRoutine(login.UpdateUI(
            {.email = "sasha@standin.test",
             .displayName = "Sasha Tester",
             .imageUrl = "http://127.0.0.1:" + std::to_string(port) + "/sasha.png"}));
        // The limit is real time, not game time: each pass steps the world by 1/30 s but sleeps
        // only 2 ms, while the download takes as long as it takes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (login.UserProfilePic->sprite != ProfilePicture::kTextureKey &&
               std::chrono::steady_clock::now() < deadline) {
            world.Step(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop also ends at the deadline, so this tells a shown picture from a wait that ran
        // out.
        ASSERT_EQ(login.UserProfilePic->sprite, ProfilePicture::kTextureKey);
        // A few more frames run after the sprite has changed, so the screenshot is not taken on
        // the very step that swapped it.
        for (int i = 0; i < 3; ++i) world.Step(1.0 / 30);
        const fs::path shot = fs::path(FH_BINARY_DIR) / "provider_profile_card.png";
        ASSERT_TRUE(presentation.SaveScreenshot(shot));
        const auto image = engine::test::PngImage::Load(shot);
        const engine::Rect where =
            engine::test::WindowRect(login.UserProfilePic->GetGameObject(), image.height);
        // The distance is taken on the 0 to 255 scale. The backdrop is about (64, 140, 217), so a
        // mid grey of (128, 128, 128) lies about 110 away and is not counted, while small rounding
        // differences are.
        const int backdrop = engine::test::CountPixels(image, where, [](const engine::Vec3& p) {
            return glm::distance(p, kSashaBackdrop) < 30;
        });
        // The portrait's backdrop fills much of the picture's square; the card's own grey
        // would show none of it.
        EXPECT_GT(backdrop, int(where.width * where.height / 4));
        EXPECT_TRUE(login.ProfileScreen->ActiveInHierarchy());
    }
    // Stopping makes listen_after_bind return, which lets the thread end; joining first would wait
    // forever.
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace game
