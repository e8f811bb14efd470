#include "game/app/client/ClientProgram.hpp"

#include <random>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/FrameLoop.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/AppQuit.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/signin/DevSignIn.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/app/client/ScreenshotTaker.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/bot/HeadlessBot.hpp"
#include "game/connection/menu/MainMenu.hpp"
#include "game/core/NoticePanel.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/MapTileFolder.hpp"

namespace game {

namespace {
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kNoSignInNotice =
    "There is no sign-in screen yet: start the game with --dev-account NAME";
}  // namespace

ClientProgram::ClientProgram(ClientSettings settings)
    : settings(std::move(settings)),
      world(engine::World::Role::Client,
            {.name = "client", .seed = std::random_device{}(), .simulatedWallClock = false}) {}

ClientProgram::~ClientProgram() {
    // The backend client's workers post into the world; they stop first.
    BackendAccess::Use(world, nullptr);
    backendClient.reset();
}

bool ClientProgram::Start() {
    engine::Log& log = world.GetLog();
    try {
        data = ProgramData::Load(settings.dataFolder, ComponentSet::Client);
        NodeTables::LoadFolder(world, settings.dataFolder);
        GrassRenderingSystem::SetGrassList(
            world, std::make_shared<const std::vector<GrassData>>(
                       GrassList::Load(settings.dataFolder / "map" / GrassList::File)));
        FarhollowChunkSystem::SetTileSource(
            world, std::make_shared<MapTileFolder>(world, settings.dataFolder / "map"));
    } catch (const std::exception& error) {
        log.Error(std::string("cannot load the game data: ") + error.what());
        return false;
    }
    engine::Assets::Of(world).SetCatalogue(data.catalogue);
    std::error_code folder;
    std::filesystem::create_directories(settings.preferencesFile.parent_path(), folder);
    engine::Preferences::Use(world,
                             std::make_shared<engine::Preferences>(settings.preferencesFile, log));
    engine::PhysicsWorld::Of(world);
    world.Statics<WorldContent>().tables = data.tables;
    if (!engine::Presentation::Of(world).Start({.headless = settings.headless,
                                                .dataFolder = settings.dataFolder,
                                                .devices = &engine::DesktopDevices()}))
        return false;
    if (!settings.headless) engine::UrlOpener::Of(world).UseSystemBrowser(true);

    storage = std::make_shared<engine::ProtectedStorage>(settings.protectedFolder);
    backendClient = std::make_unique<backend::BackendClient>(
        world, backend::BackendClientOptions{.host = settings.backendHost,
                                             .port = settings.backendPort,
                                             .protectedStorage = storage});
    BackendAccess::Use(world, backendClient.get());

    // The loading sequence hands the player the controls of the character once it is in; a
    // new character (a respawn) gets fresh ones.
    ClientLoadingSequence::Parts(world).setControllerEnabled = [this](engine::GameObject& body,
                                                                      bool on) {
        auto* controller = body.GetComponent<MobileCharacterController>();
        if (!controller) return;
        if (on && controlledCharacter.Get() != &body) {
            if (controls.canvas) world.Destroy(&controls.canvas->GetGameObject());
            if (controls.followView) world.Destroy(&controls.followView->GetGameObject());
            controls = CharacterRig::AddOwnerControls(body);
            controlledCharacter = &body;
            return;
        }
        controller->SetEnabled(on);
    };

    // The end of loading switches on the vitals; the swings name the player in kill causes.
    ClientLoadingSequence::Parts(world).enableBasicScripts = [this](engine::GameObject& body) {
        ScriptsSettings::EnableBasicScripts(body);
        const LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
        if (auto* controller = body.GetComponent<MobileCharacterController>();
            controller && loading)
            controller->myNickName = loading->myNickName;
    };

    auto& manager = world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    manager.clientOptions.buildVersion = kBuildVersion;
    manager.clientOptions.dataHash = data.dataHash;
    MainMenu::UseSettings(world, {.jsonDataURL = settings.versionUrl,
                                  .applicationVersion = kBuildVersion,
                                  .openLobby = [this] { LoadingSceneManager::OpenLobby(world); }});

    if (settings.bot)
        HeadlessBot::Install(world, settings.devAccount, storage);
    else if (!settings.devAccount.empty()) {
        engine::GameObject& object = world.CreateObject("DevSignIn");
        world.KeepAcrossScenes(object);
        auto& signIn = object.AddComponent<DevSignIn>();
        signIn.accountName = settings.devAccount;
        signIn.storage = storage;
        signIn.onSignedIn = [this](const std::string& nickname) {
            LoadingSceneManager::ContinueSignedIn(world, nickname);
        };
    } else if (NoticePanel* notice = NoticePanel::Show(world, kNoSignInNotice)) {
        // There is no sign-in screen yet: say so instead of leaving an empty window.
        world.KeepAcrossScenes(notice->GetGameObject());
        log.Error(kNoSignInNotice);
    }
    if (!settings.screenshotFile.empty()) {
        engine::GameObject& object = world.CreateObject("Screenshot");
        world.KeepAcrossScenes(object);
        object.AddComponent<ScreenshotTaker>().file = settings.screenshotFile;
    }
    return engine::SceneLoader::Of(world).LoadScene(kMenuScene) != nullptr;
}

void ClientProgram::Run(const std::atomic<bool>& stop) {
    const std::atomic<bool>& quit = engine::AppQuit::Flag(world);
    const engine::Input& input = engine::Presentation::Of(world).GetInput();
    // A quit button asks through AppQuit; closing the window asks through the input.
    engine::FrameLoop(world, settings.framesPerSecond).Run(stop, [&quit, &input] {
        return quit.load() || input.QuitRequested();
    });
    // Settings the screens changed without saving them are kept too.
    if (engine::Preferences* preferences = engine::Preferences::Of(world)) preferences->Save();
}

}  // namespace game
