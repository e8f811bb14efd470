/*
 * Checks the menu's version check against a real HTTP server on the loopback address. Each menu
 * test points a MainMenu at a path of that server, or at an address where none answers, then pumps
 * the world until the menu reports the check as done. The results are read from the active flags
 * of the play control and the pop-up, the server's hit count and the world's log. The "already
 * checked" state belongs to a world, so the loops over several cases build a fresh world per round
 * while sharing the fixture's server. The last test covers the address rule of UrlOpener on its
 * own.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/app/GameComponents.hpp"
#include "game/connection/menu/MainMenu.hpp"
#include "tests/netmanager/NetManagerSupport.hpp"

namespace {

using netmanager_test::PumpUntil;

// A local version-record server: "/version" answers `body`, "/missing" 404, "/slow" waits
// until the test ends.
class VersionServer {
public:
    // The handlers run on the server's threads while the test thread changes the answer, so body
    // and release are guarded by the mutex and hits is atomic.
    VersionServer() {
        server.Get("/version", [this](const httplib::Request&, httplib::Response& response) {
            // Counted on arrival, before any waiting, so a request that never gets its answer
            // counts too.
            ++hits;
            std::lock_guard lock(mutex);
            response.set_content(body, "application/json");
        });
        server.Get("/missing", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.status = 404;
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            std::unique_lock lock(mutex);
            // Waiting gives the mutex back, so Answer and the other paths keep working while a
            // slow request hangs.
            released.wait(lock, [this] { return release; });
            response.set_content("{}", "application/json");
        });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts, which makes the port known to Url from then on.
        port = server.bind_to_any_port("127.0.0.1");
        // The constructor returns only once the server runs, so the first request of a test cannot
        // arrive too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Hanging slow requests are released before the server stops. Without that their handlers
    // would wait forever and the join would not return.
    ~VersionServer() {
        {
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    // Replaces the record for later requests to "/version"; the lock keeps a handler from reading
    // a half-changed string.
    void Answer(std::string text) {
        std::lock_guard lock(mutex);
        body = std::move(text);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::atomic<int> hits{0};

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::string body;
};

// A menu scene as the template lays it out: a hidden play control and a hidden pop-up with
// its two buttons.
struct Menu {
    // The root starts inactive and is switched on last, so MainMenu has its address, version,
    // timeout and controls before it begins its work.
    explicit Menu(engine::World& world, const std::string& url, double timeout = 5) {
        engine::GameObject& root = world.CreateObject("Menu", nullptr, false);
        // The play control and the pop-up are inactive on their own account. Activating the root
        // leaves their own flags false, so a true ActiveSelf later means that the menu switched
        // them on.
        play = &world.CreateObject("PlayButton", &root, false);
        popup = &world.CreateObject("UpdatePopup", &root, false);
        notNow = &world.CreateObject("NotNowButton", popup).AddComponent<engine::Button>();
        update = &world.CreateObject("UpdateButton", popup).AddComponent<engine::Button>();
        menu = &root.AddComponent<game::MainMenu>();
        menu->jsonDataURL = url;
        // The record's version is compared with this text: "1.2" matches, while "1.3" and "1.2 "
        // with a trailing space do not.
        menu->applicationVersion = "1.2";
        menu->requestTimeoutSeconds = timeout;
        menu->playButtonObject = play;
        menu->uiErrorVersionPanel = popup;
        menu->uiNotNowButton = notNow;
        menu->uiUpdateButton = update;
        root.SetActive(true);
    }
    engine::GameObject* play;
    engine::GameObject* popup;
    engine::Button* notNow;
    engine::Button* update;
    game::MainMenu* menu;
};

struct VersionCheckTest : ::testing::Test {
    // Pumps the fixture's own world; tests with a fresh world wait on that one instead.
    bool Checked() {
        return PumpUntil(world, [&] { return game::MainMenu::IsAlreadyCheckedForUpdates(world); });
    }
    // Declared before the world, so the server is destroyed after it.
    VersionServer server;
    engine::World world{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
};

// An equal version shows the play control and a different one the pop-up. A record without a
// usable version, such as an empty one, broken text or a JSON array, shows neither, yet the check
// still counts as done.
TEST_F(VersionCheckTest, TheRecordDecidesBetweenThePlayControlAndTheUpdatePopup) {
    struct Case {
        const char* body;
        bool play;
        bool popup;
    };
    const Case cases[] = {
        {.body = R"({"Description": "Spring", "Version": "1.2", "Url": "https://example.com/get"})",
         .play = true,
         .popup = false},
        {.body = R"({"Description": "Spring", "Version": "1.3", "Url": "https://example.com/get"})",
         .play = false,
         .popup = true},
        {.body = R"({"Version": "1.2 "})", .play = false, .popup = true},  // exact comparison
        {.body = R"({"Description": "no version"})", .play = false, .popup = false},
        {.body = R"({"Version": ""})", .play = false, .popup = false},
        {.body = R"(not a record)", .play = false, .popup = false},
        {.body = R"(["1.2"])", .play = false, .popup = false},
    };
    for (const Case& c : cases) {
        // A used world would make no second request, so the cases cannot share one.
        engine::World fresh{engine::World::Role::Client, {.logEcho = false}};
        server.Answer(c.body);
        Menu menu(fresh, server.Url("/version"));
        ASSERT_TRUE(PumpUntil(fresh, [&] {
            return game::MainMenu::IsAlreadyCheckedForUpdates(fresh);
        })) << c.body;
        // One more frame before reading, so that a late change to either control would show.
        fresh.Step(1.0 / 60);
        EXPECT_EQ(menu.play->ActiveSelf(), c.play) << c.body;
        EXPECT_EQ(menu.popup->ActiveSelf(), c.popup) << c.body;
    }
}

TEST_F(VersionCheckTest, TheUpdateButtonOpensTheLinkOnlyWhenItIsHttps) {
    for (auto [url, opened] :
         {std::pair{"https://example.com/get", true}, std::pair{"http://example.com/get", false},
          std::pair{"file:///etc/passwd", false}, std::pair{"javascript:alert(1)", false}}) {
        engine::World fresh{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
        // "2.0" differs from the menu's "1.2", so the pop-up comes up whatever the link is. The
        // link is judged later, when the button is clicked.
        server.Answer(nlohmann::json{{"Version", "2.0"}, {"Url", url}}.dump());
        Menu menu(fresh, server.Url("/version"));
        ASSERT_TRUE(PumpUntil(fresh, [&] { return menu.popup->ActiveSelf(); }));
        menu.notNow->Click();
        EXPECT_TRUE(menu.popup->ActiveSelf()) << "not now does nothing by itself";
        menu.update->Click();
        // The opener records the addresses it was given, which lets the test see what was opened.
        const auto& recorded = engine::UrlOpener::Of(fresh).Recorded();
        EXPECT_EQ(recorded.size(), opened ? 1u : 0u) << url;
        if (opened) {
            EXPECT_EQ(recorded.front(), url);
        }
        // A refused link leaves a message in the log and an accepted one does not, hence the
        // negation.
        EXPECT_EQ(fresh.GetLog().Contains("not an https address"), !opened) << url;

        // Hiding the pop-up also takes the listeners off both buttons, so a later showing would
        // not start with doubled ones.
        menu.menu->HidePopup();
        EXPECT_FALSE(menu.popup->ActiveSelf());
        EXPECT_EQ(menu.update->onClick.ListenerCount(), 0u);
        EXPECT_EQ(menu.notNow->onClick.ListenerCount(), 0u);
    }
}

TEST_F(VersionCheckTest, AFailedOrTimedOutRequestChangesNothingAndIsNotRetried) {
    for (const char* path : {"/missing", "/slow"}) {
        engine::World fresh{engine::World::Role::Client, {.logEcho = false}};
        // The slow path answers only when the fixture ends, so the 0.3 second limit is what
        // finishes that request.
        Menu menu(fresh, server.Url(path), 0.3);
        ASSERT_TRUE(PumpUntil(fresh, [&] {
            return game::MainMenu::IsAlreadyCheckedForUpdates(fresh);
        })) << path;
        // A failure sets the checked flag as well, but leaves both controls hidden.
        EXPECT_FALSE(menu.play->ActiveSelf()) << path;
        EXPECT_FALSE(menu.popup->ActiveSelf()) << path;
    }
    // Nobody listens there.
    engine::World fresh{engine::World::Role::Client, {.logEcho = false}};
    Menu menu(fresh, "http://127.0.0.1:1/version");
    ASSERT_TRUE(
        PumpUntil(fresh, [&] { return game::MainMenu::IsAlreadyCheckedForUpdates(fresh); }));
    EXPECT_FALSE(menu.play->ActiveSelf());
    EXPECT_FALSE(menu.popup->ActiveSelf());
}

TEST_F(VersionCheckTest, TheMenuLoadedAgainInTheSameRunMakesNoRequest) {
    server.Answer(R"({"Version": "1.2"})");
    {
        Menu first(world, server.Url("/version"));
        ASSERT_TRUE(Checked());
        // Removes the first menu with its child controls. The checked state stays, because it is
        // kept with the world and not with the menu.
        world.Destroy(&first.menu->GetGameObject());
    }
    Menu second(world, server.Url("/version"));
    // Thirty frames of 1/60 make half a second of simulated time in which a second request could
    // start. The count stays at the first menu's one.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(server.hits, 1);
    EXPECT_FALSE(second.play->ActiveSelf());
}

// The shipped menu scene, as the client loads it with its settings: the version check asks the
// configured address, the frame settings and the resolution cap apply.
TEST_F(VersionCheckTest, TheShippedMenuSceneChecksTheVersionAndSetsTheScreen) {
    // Static, so the catalogue is loaded once and shared by both rounds.
    static const auto catalogue = engine::AssetCatalogue::Load(
        std::string(FH_SOURCE_DIR) + "/data", game::GameComponentTypes(game::ComponentSet::Client));
    for (auto [url, hits] : {std::pair{server.Url("/version"), 1}, std::pair{std::string(), 0}}) {
        // Both rounds use the same server, so the count starts again from zero.
        server.hits = 0;
        server.Answer(R"({"Version": "1.2"})");
        engine::World fresh{engine::World::Role::Client, {.logEcho = false, .logCapture = true}};
        engine::Assets::Of(fresh).SetCatalogue(catalogue);
        engine::Screen& screen = engine::Presentation::Of(fresh).GetScreen();
        screen.SetNativeSize(2400, 1080);
        screen.SetResolution(2400, 1080, false);
        // The settings go into the world before the scene is loaded, so the menu created from the
        // scene can pick them up.
        game::MainMenu::UseSettings(fresh, {.jsonDataURL = url, .applicationVersion = "1.2"});
        ASSERT_NE(engine::SceneLoader::Of(fresh).LoadScene("MainMenu"), nullptr);
        game::MainMenu* menu = nullptr;
        ASSERT_TRUE(PumpUntil(fresh, [&] {
            // The menu is looked up again on each pump, as it may appear some frames after the
            // load call. With an empty address the wait ends as soon as it exists, since no check
            // is expected.
            menu = fresh.FindObjectOfType<game::MainMenu>();
            return menu && (url.empty() || game::MainMenu::IsAlreadyCheckedForUpdates(fresh));
        }));
        for (int i = 0; i < 10; ++i) fresh.Step(1.0 / 60);
        EXPECT_EQ(server.hits, hits) << url;
        EXPECT_EQ(menu->playButtonObject->ActiveSelf(), hits == 1) << url;
        // Without an address nothing is asked, so nothing fails.
        EXPECT_FALSE(fresh.GetLog().Contains("Version check failed")) << url;
        // The settings screen starts after TargetFPS woke, and its target holds.
        EXPECT_EQ(screen.TargetFrameRate(), 120);
        EXPECT_EQ(screen.VSyncCount(), 0);
        // The cap keeps the shape of the screen: 1720 / 2400 is about 0.7167, and 1080 times that
        // is 774.
        EXPECT_EQ(screen.Width(), 1720);
        EXPECT_EQ(screen.Height(), 774);
    }
}

// The scheme is matched without regard to case, a host is required, and blanks or line breaks are
// refused. Plain http passes for the loopback address with a port, but not when that address is
// merely the start of a longer host name.
TEST(UrlOpener, OpensOnlyHttpsAddressesWithAHost) {
    for (auto [url, openable] :
         {std::pair{"https://example.com", true}, std::pair{"HTTPS://example.com/a?b=c", true},
          std::pair{"https://", false}, std::pair{"https:///path", false},
          std::pair{"http://example.com", false}, std::pair{"https://exa mple.com", false},
          std::pair{"https://example.com\n--flag", false}, std::pair{"", false},
          std::pair{"ftp://example.com", false},
          std::pair{"http://127.0.0.1:8471/provider/authorize?a=b", true},
          std::pair{"http://127.0.0.1.example.com/", false},
          std::pair{"http://127.0.0.1: x", false}})
        EXPECT_EQ(engine::UrlOpener::IsOpenable(url), openable) << url;
}

}  // namespace
