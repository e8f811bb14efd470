/*
 * Runs the dedicated server, with optional links to the backend for ban checks, account records
 * and the online count. Start loads the data, publishes it to the world, chooses the session
 * check, connects the backend, and then starts the network manager on the world scene.
 * ConnectBackend must run between the choice of verifier and the start of the manager, because the
 * members it fills decide whether the verifier is wrapped and whether counts are written. Run
 * follows a successful Start.
 */
#include "game/app/server/ServerProgram.hpp"

#include <random>

#include "backend/shared/Ed25519SessionVerifier.hpp"
#include "backend/shared/ReadFirstLine.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/FrameLoop.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/accounts/ServiceBackend.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/app/server/BackendSessionVerifier.hpp"
#include "game/app/server/BanCheckingVerifier.hpp"
#include "game/app/server/BannedStatusReader.hpp"
#include "game/building/BuildingUpkeep.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/items/inventory/ResearchFiles.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {

namespace {
constexpr const char* kWorldScene = "Map1";
constexpr const char* kPlayerTemplate = "PlayerManager";
}  // namespace

// The first initialiser moves from the parameter, which hides the member in this list, so the
// world's options must not be derived from `settings` here.
ServerProgram::ServerProgram(ServerSettings settings)
    : settings(std::move(settings)),
      world(engine::World::Role::Server,
            {.name = "server", .seed = std::random_device{}(), .simulatedWallClock = false}) {}

// A transport passed in is used unchanged. With null, an ENet transport is made from
// maxConnections: a limit of 100 gives it room for 101 peers.
bool ServerProgram::Start(std::unique_ptr<engine::ServerTransport> transport) {
    engine::Log& log = world.GetLog();
    try {
        data = ProgramData::Load(settings.dataFolder, ComponentSet::Server);
        NodeTables::LoadFolder(world, settings.dataFolder);
        // The door animator and the ground tiles belong to the same all-or-nothing load: an
        // exception from any of these ends the start before the world receives the catalogue.
        DoorInfo::LoadAnimator(world, settings.dataFolder);
        ground = std::make_shared<const MapTileSet>(MapTileSet::Load(settings.dataFolder / "map"));
    } catch (const std::exception& error) {
        log.Error(std::string("cannot load the game data: ") + error.what());
        return false;
    }
    engine::Assets::Of(world).SetCatalogue(data.catalogue);
    engine::PhysicsWorld::Of(world);
    // The function holds its own share of the tiles, so height queries stay valid whatever happens
    // to the `ground` member.
    engine::MyTransformSync::SetGroundHeight(
        world, [tiles = ground](float x, float z) { return tiles->HeightAt(x, z); });
    // The spawner is a member of this program and is handed over by plain pointer, so the program
    // has to outlive its use by the world.
    world.Statics<WorldContent>() = {data.tables, &spawner, &BuildingUpkeep::Of(world)};
    ResearchFiles::Of(world).folder = settings.persistentDataFolder;

    engine::ServerOptions options;
    options.address = settings.address;
    options.port = settings.port;
    options.buildVersion = kBuildVersion;
    options.dataHash = data.dataHash;
    options.playerTemplate = kPlayerTemplate;
    options.allowDevelopmentTokens = settings.allowDevelopmentTokens;
    options.maxConnections = static_cast<int>(settings.maxConnections);
    // With a key file, sessions are verified even if development tokens are allowed as well.
    // Without one, the server starts only when those tokens are allowed, and the verifier stays
    // null.
    if (!settings.sessionKeyFile.empty()) {
        auto verifier = backend::Ed25519SessionVerifier::FromKeyFile(settings.sessionKeyFile,
                                                                     settings.sessionAudience);
        if (!verifier) {
            log.Error("cannot read the backend's session key " + settings.sessionKeyFile.string());
            return false;
        }
        options.verifier = std::make_shared<BackendSessionVerifier>(std::move(verifier));
    } else if (!settings.allowDevelopmentTokens) {
        log.Error("no session key given: no client could join (see --session-key)");
        return false;
    }
    // Returns true as well when no backend is configured; false means that the options given are
    // incomplete or unreadable, and stops the start.
    if (!ConnectBackend()) return false;
    // Both parts are needed: a service key to read the ban status, and a verifier to wrap. A
    // server with development tokens alone has no verifier, so no ban check is added.
    if (bannedStatus && options.verifier) {
        // The session is still checked first, by the verifier now held inside. The query holds a
        // share of the reader, which therefore lives as long as the verifier.
        options.verifier = std::make_shared<BanCheckingVerifier>(
            options.verifier,
            [reader = bannedStatus](const std::string& uid) { return reader->IsBanned(uid); }, log);
    }
    // One peer more than the server keeps, so that it hears of a newcomer and can make room.
    if (!transport)
        transport = std::make_unique<engine::EnetServerTransport>(
            static_cast<std::size_t>(options.maxConnections) + 1);

    auto& manager = world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    // Looks up the hub at call time, as the scene that may bring it is not loaded yet; no hub
    // gives null, just like an account without a record.
    manager.findPlayerRecord = [this](const std::string& accountId) -> PlayerInfo* {
        auto* hub = GameMultiplayerManager::Instance(world);
        return hub ? hub->ByAccountId(accountId).get() : nullptr;
    };
    // Set only when a record key file was given; otherwise the manager's hook stays unset.
    if (onlineCount) {
        manager.writeOnlineCount = [this](std::int32_t count) { onlineCount->Write(count); };
        onlineCount->Write(0);  // a count left by an earlier run is stale
    }
    // The verifier, the record lookup and the count hook have to be in place by now, since the
    // options and the manager are put to use here.
    if (!manager.StartServer(std::move(transport), options, kWorldScene)) return false;
    world.Step(0.0);  // the world scene comes up before any connection is handled
    world.GetLog().Info(std::string("world scene ") + kWorldScene + " loaded, listening on port " +
                        std::to_string(engine::NetworkServer::Of(world).Port()));
    return true;
}

// Reads the backend options and creates up to two independent links: the service key gives ban
// status and account records, the record key gives the online count. Either key may be given
// alone.
bool ServerProgram::ConnectBackend() {
    engine::Log& log = world.GetLog();
    const bool anyKey = !settings.backendKeyFile.empty() || !settings.serviceKeyFile.empty();
    // Nothing configured is a valid setup. A key without an address does not return here; it fails
    // the check below because its port text is empty.
    if (settings.backendAddress.empty() && !anyKey) return true;
    // The last colon splits host from port, so "localhost:8470" gives host "localhost" and port
    // 8470.
    const auto colon = settings.backendAddress.rfind(':');
    const std::string portText =
        colon == std::string::npos ? std::string() : settings.backendAddress.substr(colon + 1);
    // The order matters: the length and digit tests come before std::stoi, which would throw on
    // text that is not a number or on one too large for an int. Five digits always fit, so "99999"
    // reaches the range test and is refused there. A colon at position 0 means an empty host.
    if (colon == 0 || portText.empty() || portText.size() > 5 ||
        portText.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(portText) > 65535 || !anyKey) {
        log.Error(
            "--backend takes HOST:PORT and needs --backend-key FILE or --service-key-file FILE");
        return false;
    }
    const std::string host = settings.backendAddress.substr(0, colon);
    const int port = std::stoi(portText);
    if (!settings.serviceKeyFile.empty()) {
        auto key = backend::ReadFirstLine(settings.serviceKeyFile);
        // An empty first line is refused as well, since it would produce a credential without a
        // key.
        if (!key || key->empty()) {
            log.Error("cannot read the service key " + settings.serviceKeyFile.string());
            return false;
        }
        // Start turns this reader into the ban check; its requests are separate from those of the
        // account client below.
        bannedStatus = std::make_shared<BannedStatusReader>(host, port, *key);
        backend::BackendClientOptions reads;
        reads.host = host;
        reads.port = port;
        reads.credential = "Service " + *key;
        accountRecords = std::make_unique<backend::BackendClient>(world, reads);
        // The world gets a plain pointer to the client, which this program owns.
        ServiceBackend::Use(world, accountRecords.get());
    }
    // With a service key alone the work is done, and no online count is written.
    if (settings.backendKeyFile.empty()) return true;
    auto file = engine::ReadFileText(settings.backendKeyFile);
    // With exceptions switched off, an unreadable file, taken as empty text, and malformed JSON
    // both yield a value that is not an object, so the test below handles them together.
    auto keyFile = nlohmann::json::parse(file.value_or(""), nullptr, false);
    // The file must be an object with two strings, such as {"server": "a", "key": "b"}. The type
    // tests come before the reads further down, which would throw on another type.
    if (!keyFile.is_object() || !keyFile.contains("server") || !keyFile["server"].is_string() ||
        !keyFile.contains("key") || !keyFile["key"].is_string()) {
        log.Error("cannot read the record key " + settings.backendKeyFile.string());
        return false;
    }
    backend::BackendClientOptions options;
    options.host = host;
    options.port = port;
    options.workers = 1;  // one write at a time: the last count sent is the last one stored
    options.credential = "Record " + keyFile["key"].get<std::string>();
    // The writer owns its own client, so the single-worker limit does not slow the account reads
    // made through the other one.
    onlineCount = std::make_unique<OnlineCountWriter>(
        world, std::make_unique<backend::BackendClient>(world, options),
        keyFile["server"].get<std::string>());
    return true;
}

void ServerProgram::Run(const std::atomic<bool>& stop) {
    engine::FrameLoop loop(world, settings.framesPerSecond);
    loop.ReportStatsEvery(settings.frameStatsInterval);
    loop.Run(stop);
    // The network server is stopped after the loop has returned, so no frame is in progress while
    // it closes.
    engine::NetworkServer::Of(world).Stop();
}

}  // namespace game
