/*
 * Brings up a dedicated server world and runs it until told to stop. Start loads the data,
 * publishes it to the world, settles how joining players are verified, then starts the network
 * manager on the world scene; each failure is logged or reported by a false result. Run may follow
 * only a successful Start, and shuts the network server down once the frame loop ends.
 */
#include "game/app/ServerProgram.hpp"

#include <random>

#include "backend/shared/Ed25519SessionVerifier.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/FrameLoop.hpp"
#include "engine/net/EnetServerTransport.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/app/BackendSessionVerifier.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/world/NodeTables.hpp"
#include "game/world/WorldContent.hpp"

namespace game {

namespace {
constexpr const char* kWorldScene = "Map1";
constexpr const char* kPlayerTemplate = "PlayerManager";
}  // namespace

// The seed is drawn afresh for each run, so random sequences differ between runs, and the world
// follows the real clock.
ServerProgram::ServerProgram(ServerSettings settings)
    : settings(std::move(settings)),
      world(engine::World::Role::Server,
            {.name = "server", .seed = std::random_device{}(), .simulatedWallClock = false}) {}

// A transport passed in is used as it is; with null, an ENet one is made with room for
// maxConnections + 1 peers.
bool ServerProgram::Start(std::unique_ptr<engine::ServerTransport> transport) {
    engine::Log& log = world.GetLog();
    try {
        // Either loader may throw; the catch below turns that into a log entry and a false result,
        // so nothing is published from a partial load.
        data = ProgramData::Load(settings.dataFolder, ComponentSet::Server);
        NodeTables::LoadFolder(world, settings.dataFolder);
    } catch (const std::exception& error) {
        log.Error(std::string("cannot load the game data: ") + error.what());
        return false;
    }
    engine::Assets::Of(world).SetCatalogue(data.catalogue);
    engine::PhysicsWorld::Of(world);
    // The world gets a plain pointer to this program's spawner, so the program has to outlive any
    // use of the world content.
    world.Statics<WorldContent>() = {data.tables, &spawner, nullptr};

    engine::ServerOptions options;
    options.address = settings.address;
    options.port = settings.port;
    options.buildVersion = kBuildVersion;
    options.dataHash = data.dataHash;
    options.playerTemplate = kPlayerTemplate;
    options.allowDevelopmentTokens = settings.allowDevelopmentTokens;
    // A key file selects verified sessions, whether or not development tokens are also allowed.
    // With neither, the start is refused, as nobody could ever join.
    if (!settings.sessionKeyFile.empty()) {
        auto verifier = backend::Ed25519SessionVerifier::FromKeyFile(settings.sessionKeyFile,
                                                                     settings.sessionAudience);
        if (!verifier) {
            log.Error("cannot read the backend's session key " + settings.sessionKeyFile.string());
            return false;
        }
        // Wraps the backend's verifier in the interface the engine's handshake calls.
        options.verifier = std::make_shared<BackendSessionVerifier>(std::move(verifier));
    } else if (!settings.allowDevelopmentTokens) {
        log.Error("no session key given: no client could join (see --session-key)");
        return false;
    }
    // One peer more than the server keeps, so that it hears of a newcomer and can make room.
    if (!transport)
        transport = std::make_unique<engine::EnetServerTransport>(
            static_cast<std::size_t>(options.maxConnections) + 1);

    auto& manager = world.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
    // The hub is looked up on each call, because it may not exist yet when this is set; without it
    // the answer is null, the same as for an unknown account.
    manager.findPlayerRecord = [this](const std::string& accountId) -> PlayerInfo* {
        auto* hub = GameMultiplayerManager::Instance(world);
        return hub ? hub->ByAccountId(accountId).get() : nullptr;
    };
    if (!manager.StartServer(std::move(transport), options, kWorldScene)) return false;
    world.Step(0.0);  // the world scene comes up before any connection is handled
    world.GetLog().Info(std::string("world scene ") + kWorldScene + " loaded, listening on port " +
                        std::to_string(engine::NetworkServer::Of(world).Port()));
    return true;
}

void ServerProgram::Run(const std::atomic<bool>& stop) {
    engine::FrameLoop(world, settings.framesPerSecond).Run(stop);
    // Runs after the last frame, on the thread that ran the loop, so no world step overlaps the
    // shutdown.
    engine::NetworkServer::Of(world).Stop();
}

}  // namespace game
