/*
 * Assembles the client world and runs it until the player quits or the process is told to stop.
 * Start goes from data to presentation, then storage, device and backend client, then the hooks
 * and services that the screens and the loading sequence use, and loads the menu scene last, when
 * all of these are in place. Exactly one way of signing in is set up: bot, development account or
 * sign-in screens. Much of what is installed refers back to this object or its members, so the
 * program must outlive the use of its world.
 */
#include "game/app/client/ClientProgram.hpp"

#include <random>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/FrameLoop.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/AppQuit.hpp"
#include "engine/platform/DesktopDevice.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/gl/DesktopDevices.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/PurchaseStore.hpp"
#include "game/accounts/StandinAdvertising.hpp"
#include "game/accounts/signin/DevSignIn.hpp"
#include "game/accounts/signin/HeadlessProviderBrowser.hpp"
#include "game/accounts/signin/OidcProviderSignIn.hpp"
#include "game/accounts/signin/SystemProviderBrowser.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/app/client/ScreenshotTaker.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/bot/HeadlessBot.hpp"
#include "game/connection/menu/MainMenu.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/terrain/GrassList.hpp"
#include "game/ui/InternetQualityChecker.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "game/world/tiles/MapTileFolder.hpp"

namespace game {

namespace {
constexpr const char* kMenuScene = "MainMenu";
// The sign-in screen and the profile step, kept until the lobby and beyond.
constexpr const char* kSignInTemplates[] = {"UserProfile", "SignInCanvas"};
}  // namespace

// In this list `settings` names the parameter, already moved from by the first initialiser; later
// initialisers must not read it.
ClientProgram::ClientProgram(ClientSettings settings)
    : settings(std::move(settings)),
      world(engine::World::Role::Client,
            {.name = "client", .seed = std::random_device{}(), .simulatedWallClock = false}) {}

ClientProgram::~ClientProgram() {
    // The backend client's workers post into the world; they stop first.
    BackendAccess::Use(world, nullptr);
    // The world's access pointer was cleared first, so nothing can fetch the client through it
    // while it is being destroyed.
    backendClient.reset();
}

bool ClientProgram::Start() {
    engine::Log& log = world.GetLog();
    try {
        data = ProgramData::Load(settings.dataFolder, ComponentSet::Client);
        NodeTables::LoadFolder(world, settings.dataFolder);
        // The grass list and the tile source are loaded within the same try block as the tables: a
        // broken map folder fails the start like any other bad data, before a window opens.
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
    std::filesystem::path preferencesFile = settings.preferencesFile;
    // With the default protected folder "var/client/protected" the file becomes
    // "var/client/preferences.json".
    if (preferencesFile.empty())
        preferencesFile = settings.protectedFolder.parent_path() / "preferences.json";
    std::error_code folder;
    // This overload reports failure through the error code instead of throwing, and the start goes
    // on without the folder.
    std::filesystem::create_directories(preferencesFile.parent_path(), folder);
    engine::Preferences::Use(world, std::make_shared<engine::Preferences>(preferencesFile, log));
    engine::PhysicsWorld::Of(world);
    // Only the tables are set; the spawner and the other fields of the world content, which the
    // server fills, keep their defaults here.
    world.Statics<WorldContent>().tables = data.tables;
    if (!engine::Presentation::Of(world).Start({.headless = settings.headless,
                                                .dataFolder = settings.dataFolder,
                                                .devices = &engine::DesktopDevices()}))
        return false;
    // Left out when headless, so an unattended run does not ask for the system browser.
    if (!settings.headless) engine::UrlOpener::Of(world).UseSystemBrowser(true);

    // One storage object is shared by the world, the device, the backend client and, further down,
    // the bot or the development sign-in, so all of them work on the same kept secrets.
    storage = std::make_shared<engine::ProtectedStorage>(settings.protectedFolder);
    engine::ProtectedStorage::Use(world, storage);
    // The device has to exist before the backend client, whose options carry its id.
    auto device = std::make_shared<engine::DesktopDevice>(storage);
    engine::Device::Use(world, device);
    backendClient = std::make_unique<backend::BackendClient>(
        world, backend::BackendClientOptions{.host = settings.backendHost,
                                             .port = settings.backendPort,
                                             .protectedStorage = storage,
                                             .deviceId = device->DeviceId()});
    // The world receives a plain pointer; ownership stays with this program, which is why the
    // destructor clears it again.
    BackendAccess::Use(world, backendClient.get());

    // The loading sequence hands the player the controls of the character once it is in; a
    // new character (a respawn) gets fresh ones.
    ClientLoadingSequence::Parts(world).setControllerEnabled = [this](engine::GameObject& body,
                                                                      bool on) {
        // A body without the controller is left alone, and the recorded character does not change.
        auto* controller = body.GetComponent<MobileCharacterController>();
        if (!controller) return;
        // Controls are built only when a body other than the recorded one is switched on.
        // Switching A on builds them; A off and on again only toggles its controller; after a
        // respawn, switching B on replaces A's controls with new ones.
        if (on && controlledCharacter.Get() != &body) {
            // The old canvas and follow view must go before `controls` is overwritten, since the
            // assignment drops the handles needed to destroy them.
            if (controls.canvas) world.Destroy(&controls.canvas->GetGameObject());
            if (controls.followView) world.Destroy(&controls.followView->GetGameObject());
            controls = CharacterRig::AddOwnerControls(body);
            // Recorded so that the next call for this body takes the toggling path below instead
            // of building a second set.
            controlledCharacter = &body;
            return;
        }
        controller->SetEnabled(on);
    };

    ClientLoadingSequence::Parts(world).requestResearchList = [](engine::GameObject& body) {
        // A body without a CraftManager simply makes no request.
        if (auto* crafts = body.GetComponent<CraftManager>()) crafts->RequestIDList();
    };

    // Switching the block placement on and off once readies it for the screens that switch it.
    ClientLoadingSequence::Parts(world).cycleBuildingSystem = [](engine::GameObject& body) {
        if (auto* building = body.GetComponent<BuildingSystem>()) {
            building->SetEnabled(true);
            building->SetEnabled(false);
        }
    };

    auto& manager = world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    manager.clientOptions.buildVersion = kBuildVersion;
    // The hash was computed from the tables loaded above, so this has to follow the load.
    manager.clientOptions.dataHash = data.dataHash;
    InternetQualityChecker::UseProbeAddress(world, settings.probeUrl);
    // The store address is passed on even when it is empty, whereas the advert and provider
    // services below are installed only when they have an address.
    PurchaseStore::Use(world, settings.storeUrl);
    if (!settings.advertsUrl.empty())
        AdvertisingService::Use(world,
                                std::make_unique<StandinAdvertising>(world, settings.advertsUrl));
    if (!settings.providerUrl.empty()) {
        // Without a window nobody can use a browser: the first test identity signs in.
        std::shared_ptr<ProviderBrowser> browser;
        if (settings.headless)
            browser = std::make_shared<HeadlessProviderBrowser>(0);
        else
            browser = std::make_shared<SystemProviderBrowser>(world);
        // The sign-in takes over the browser, so the choice between the headless and the system
        // one is made once, here.
        ProviderSignIn::Use(world, std::make_shared<OidcProviderSignIn>(world, settings.providerUrl,
                                                                        std::move(browser)));
    }
    // The menu gets the lobby step as a callback, which keeps it free of any knowledge of this
    // program. The version handed over is the same constant that goes into the handshake options.
    MainMenu::UseSettings(world, {.jsonDataURL = settings.versionUrl,
                                  .applicationVersion = kBuildVersion,
                                  .openLobby = [this] { LoadingSceneManager::OpenLobby(world); }});

    // The bot takes precedence: with both `bot` and `devAccount` set, the bot is installed and
    // uses that account name, and no DevSignIn is made.
    if (settings.bot)
        HeadlessBot::Install(world, settings.devAccount, storage);
    else if (!settings.devAccount.empty()) {
        engine::GameObject& object = world.CreateObject("DevSignIn");
        // The object is kept because the menu scene is loaded at the end of this method, while the
        // sign-in still has work to do.
        world.KeepAcrossScenes(object);
        auto& signIn = object.AddComponent<DevSignIn>();
        signIn.accountName = settings.devAccount;
        signIn.storage = storage;
        // Continues with the nickname the sign-in reports, without any sign-in screen.
        signIn.onSignedIn = [this](const std::string& nickname) {
            LoadingSceneManager::ContinueSignedIn(world, nickname);
        };
    } else {
        for (const char* key : kSignInTemplates) {
            engine::GameObject* screen = engine::Assets::Of(world).Instantiate(key);
            // A missing template ends the start: without both screens an ordinary player could not
            // sign in.
            if (!screen) {
                log.Error(std::string("cannot make the sign-in screen: no template ") + key);
                return false;
            }
            world.KeepAcrossScenes(*screen);
        }
    }
    if (!settings.screenshotFile.empty()) {
        engine::GameObject& object = world.CreateObject("Screenshot");
        // The taker waits from the menu until the player is in the world, so its object has to
        // survive the scene changes in between.
        world.KeepAcrossScenes(object);
        object.AddComponent<ScreenshotTaker>().file = settings.screenshotFile;
    }
    // A null scene means the menu could not be loaded, and the start counts as failed.
    return engine::SceneLoader::Of(world).LoadScene(kMenuScene) != nullptr;
}

void ClientProgram::Run(const std::atomic<bool>& stop) {
    // Both references are taken once, but the condition passed to the loop reads their current
    // state each time it is called.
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
