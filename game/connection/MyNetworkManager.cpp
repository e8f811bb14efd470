/*
 * Ties the engine's network server and client to the game. On awake it installs its handlers on
 * one of the two, depending on the world's role. A server listens first and then loads its scene;
 * on a disconnect it updates the player's record, leaves the character asleep in the world and
 * passes on the new player count. A client loads the scene, refreshes its session token and only
 * then connects. A connection that fails and one that is lost both end in HandleClientDisconnect,
 * which sends the player back to the lobby through LoadingSceneManager.
 */
#include "game/connection/MyNetworkManager.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/EnetClientTransport.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "game/world/LocalTime.hpp"

namespace game {

namespace {

// Tells whether another connection is bound to the same account. The leaving one is skipped
// because its own binding can still be read while its disconnect is handled, and it would
// otherwise count as a second device. Connections without an account do not count.
bool AccountStillConnected(const engine::NetworkServer& server, engine::ConnectionId leaving,
                           const std::string& accountId) {
    for (engine::ConnectionId connection : server.Connections()) {
        if (connection == leaving) continue;
        const engine::BoundAccount* account = server.AccountOf(connection);
        if (account && account->accountId == accountId) return true;
    }
    return false;
}

}  // namespace

// There is one slot for each DisconnectRelease value, so setting a hook again replaces the earlier
// one and an empty hook switches the slot off. The slots belong to the world, so no manager has to
// exist yet.
void MyNetworkManager::SetDisconnectRelease(engine::World& world, DisconnectRelease which,
                                            ReleaseHook hook) {
    world.Statics<Releases>().hooks[static_cast<int>(which)] = std::move(hook);
}

std::string MyNetworkManager::ServerTimeStamp(engine::World& world) {
    // The shift is a fixed three hours, made before the conversion so that the date rolls over
    // too: 22:30 UTC becomes 01:30 of the next day.
    return LocalTime::From(world.GetClock().UtcNow() + std::chrono::hours(3)).Text();
}

void MyNetworkManager::OnAwake() {
    engine::World& world = GetWorld();
    // The handlers capture this reference instead of `this` and test it on each call, so a call
    // that comes after the manager is gone does not touch it. Errors then still reach the engine's
    // default handling.
    engine::Ref<MyNetworkManager> self(this);
    installed = true;
    if (world.GetRole() == engine::World::Role::Server) {
        // The scene loader joins the frame before the server (see StartServer).
        engine::SceneLoader::Of(world);
        auto& server = engine::NetworkServer::Of(world);
        server.onConnect = [self](engine::ConnectionId id) {
            if (self) self->HandleServerConnect(id);
        };
        server.onAddPlayer = [self](engine::ConnectionId id) {
            if (self) self->HandleServerAddPlayer(id);
        };
        server.onDisconnect = [self](engine::ConnectionId id) {
            if (self) self->HandleServerDisconnect(id);
        };
        server.onError = [self, &server](engine::ConnectionId id, const std::string& error) {
            if (self)
                self->HandleServerError(id, error);
            else
                server.DefaultOnError(id, error);
        };
    } else {
        auto& client = engine::NetworkClient::Of(world);
        client.onError = [self, &client](const std::string& error) {
            if (self)
                self->HandleClientError(error);
            else
                client.DefaultOnError(error);
        };
        // This flag is what later separates a server that was lost from one that never answered.
        client.onConnect = [self] {
            if (self) self->clientConnected = true;
        };
        client.onDisconnect = [self] {
            if (self) self->HandleClientDisconnect();
        };
    }
}

void MyNetworkManager::OnDestroy() {
    // An object destroyed without having run OnAwake must not wipe handlers that another manager
    // installed.
    if (!installed) return;
    engine::World& world = GetWorld();
    if (world.GetRole() == engine::World::Role::Server) {
        auto& server = engine::NetworkServer::Of(world);
        server.onConnect = server.onAddPlayer = server.onDisconnect = nullptr;
        server.onError = nullptr;
    } else {
        auto& client = engine::NetworkClient::Of(world);
        client.onError = nullptr;
        client.onConnect = client.onDisconnect = nullptr;
    }
}

bool MyNetworkManager::StartServer(std::unique_ptr<engine::ServerTransport> transport,
                                   engine::ServerOptions options, const std::string& sceneName) {
    engine::World& world = GetWorld();
    // With the loader ahead of the server in the frame, the whole scene is made in the first
    // frame before any connection is handled.
    auto& loader = engine::SceneLoader::Of(world);
    // Listening comes first, so a transport that cannot be opened ends the start before any scene
    // load begins.
    if (!engine::NetworkServer::Of(world).Listen(std::move(transport), std::move(options)))
        return false;
    auto load = loader.LoadScene(sceneName);
    if (!load) return false;
    // The cast gives the largest possible value, in effect no limit per frame. Once the scene is
    // complete the limit goes to 4, so that later loads are spread over frames while players are
    // connected.
    loader.SetObjectsPerFrame(static_cast<std::size_t>(-1));
    load->completed.push_back([&loader] { loader.SetObjectsPerFrame(4); });
    return true;
}

void MyNetworkManager::ConnectToServer(const std::string& ipAddress, std::uint16_t port,
                                       const std::string& sceneName) {
    // `connecting` covers the time the routine spends on the scene and the token, Active() the
    // time after that. The check also keeps a second call from overwriting the address and port,
    // which the routine reads only after its waits.
    if (connecting || engine::NetworkClient::Of(GetWorld()).Active()) {
        GetWorld().GetLog().Warning("Already connecting to a server");
        return;
    }
    networkAddress = ipAddress;
    networkPort = port;
    connecting = true;
    StartRoutine(Connect(sceneName));
}

engine::Routine MyNetworkManager::Connect(std::string sceneName) {
    engine::World& world = GetWorld();
    auto load = engine::SceneLoader::Of(world).LoadScene(sceneName);
    if (!load) {
        // Left set, the flag would make ConnectToServer refuse every later join.
        connecting = false;
        co_return;
    }
    // Polled once per frame (a plain loop: the compiler mishandles awaiting temporaries that
    // hold shared state).
    while (!load->isDone) co_await engine::NextFrame{};
    if (auto* loading = LoadingSceneManager::Instance(world)) loading->ShowTip();

    // Works on a copy, so that the address, port and token of this join do not stay in
    // `clientOptions`. Without a backend the token remains whatever `clientOptions` holds.
    engine::ClientOptions options = clientOptions;
    options.address = networkAddress;
    options.port = networkPort;
    if (auto* backend = BackendAccess::Get(world)) {
        // A fresh session token, so that the server's check does not meet an expired one.
        auto refreshed = std::make_shared<bool>(false);
        // The flag is shared between the routine and the callback, so it stays valid for whichever
        // of them lasts longer. The callback sets it whatever the result, so a refresh that
        // reports failure does not hold up the join.
        backend->RefreshSession(engine::Ref<MyNetworkManager>(this),
                                [refreshed](const backend::BackendResult<backend::BackendUser>&) {
                                    *refreshed = true;
                                });
        while (!*refreshed) co_await engine::NextFrame{};
        options.token = backend->SessionToken();
    }
    std::unique_ptr<engine::ClientTransport> transport =
        makeClientTransport ? makeClientTransport()
                            : std::make_unique<engine::EnetClientTransport>();
    // Nothing waits between this line and Connect, so no other join can slip in between the two
    // checks of ConnectToServer.
    connecting = false;
    // An address that cannot even be tried ends the join as a server that does not answer.
    if (!engine::NetworkClient::Of(world).Connect(std::move(transport), std::move(options)))
        HandleClientDisconnect();
}

void MyNetworkManager::HandleServerConnect(engine::ConnectionId) {
    engine::World& world = GetWorld();
    world.GetLog().Info(ServerTimeStamp(world) + " | OnServerConnect: Client Connected.");
    // The new connection has no player object yet: it is counted in advance.
    BroadcastOnlineCountToRandomPlayer(engine::NetworkServer::Of(world).PlayerCount() + 1);
}

void MyNetworkManager::HandleServerAddPlayer(engine::ConnectionId connection) {
    auto& server = engine::NetworkServer::Of(GetWorld());
    // The player is added before the count is read, so the log line and `writeOnlineCount` include
    // the newcomer.
    server.AddPlayerForConnection(connection);
    GetWorld().GetLog().Info("Add " + std::to_string(server.PlayerCount()) + " player");
    if (writeOnlineCount) writeOnlineCount(server.PlayerCount());
}

void MyNetworkManager::HandleServerDisconnect(engine::ConnectionId connection) {
    engine::World& world = GetWorld();
    auto& server = engine::NetworkServer::Of(world);

    // The record is found by the connection's bound account, so that a player without a
    // character (dead, or not spawned yet) is marked offline too.
    PlayerInfo* record = nullptr;
    if (const engine::BoundAccount* account = server.AccountOf(connection))
        if (findPlayerRecord) record = findPlayerRecord(account->accountId);
    // Filled only from a record; without one, the log line at the end gets an empty id.
    std::string accountId;
    if (record) {
        accountId = record->accountId;
        // A second device of the same account may still be playing.
        record->online = AccountStillConnected(server, connection, accountId);
    }

    for (engine::NetworkIdentity* identity : server.OwnedBy(connection)) {
        // The character is the owned object that carries the player's client info.
        ClientInfo* info = identity->GetGameObject().GetComponent<ClientInfo>();
        if (!info) continue;
        // Done before DestroyPlayerForConnection, so that the body no longer belongs to the
        // connection and stays in the world for the player's next join.
        server.RemoveOwnership(*identity);
        // A character whose player has no record only loses its owner: it is not put to sleep and
        // no release hook runs.
        if (record) {
            engine::GameObject& character = info->GetGameObject();
            PutToSleep(character);
            for (const ReleaseHook& hook : world.Statics<Releases>().hooks)
                if (hook) hook(character);
        }
        // Stopping at the first character also means the loop does not go on over the owned
        // objects after RemoveOwnership has changed them.
        break;
    }

    // Comes before the counts below are read, so that they leave out the player who has gone.
    server.DestroyPlayerForConnection(connection);
    world.GetLog().Info(ServerTimeStamp(world) +
                        " | OnServerDisconnect: Client disconnected. | UserId: " +
                        engine::Log::PeerText(accountId));
    BroadcastOnlineCountToRandomPlayer(server.PlayerCount());
    if (writeOnlineCount) writeOnlineCount(server.PlayerCount());
}

// Sets the bool parameter "Sleep" and clears every other bool, so that no pose or movement that
// was on at the disconnect competes with sleeping. Parameters of other types keep their values. A
// character without an animator or controller is left as it is.
void MyNetworkManager::PutToSleep(engine::GameObject& character) {
    auto* animator = character.GetComponentInChildren<engine::Animator>(true);
    if (!animator || !animator->Controller()) return;
    for (const auto& parameter : animator->Controller()->parameters)
        if (parameter.type == engine::AnimatorController::Parameter::Type::Bool)
            animator->SetBool(parameter.name, parameter.name == "Sleep");
}

void MyNetworkManager::HandleServerError(engine::ConnectionId connection,
                                         const std::string& error) {
    engine::Log& log = GetWorld().GetLog();
    // The two bare log lines mark where the default handling begins and ends.
    log.Info("-1");
    engine::NetworkServer::Of(GetWorld()).DefaultOnError(connection, error);
    log.Info("1");
}

// Starts no return to the lobby itself; HandleClientDisconnect does that.
void MyNetworkManager::HandleClientError(const std::string& error) {
    engine::NetworkClient::Of(GetWorld()).DefaultOnError(error);
    GetWorld().GetLog().Error("Failed to connect to server: " + engine::Log::PeerText(error, 256));
}

void MyNetworkManager::HandleClientDisconnect() {
    engine::World& world = GetWorld();
    // Read and reset in one step: if it stayed true, a later join that never reached its server
    // would be reported as a lost connection.
    const bool wasConnected = std::exchange(clientConnected, false);
    // Loops over a copy, so that a listener may add or remove listeners while it runs. They are
    // all told before the check below, even when a return to the lobby is already under way.
    for (const auto& listener : std::vector(onClientDisconnect)) listener(wasConnected);
    LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
    if (!loading || loading->ReturningToLobby()) return;
    const char* notice = wasConnected ? ServerLostNotice : ServerUnreachableNotice;
    world.GetLog().Warning(notice);
    loading->ReturnToLobbyAfterNotice(notice);
}

// Hands the count to one randomly picked player object, not to each of them.
void MyNetworkManager::BroadcastOnlineCountToRandomPlayer(std::int32_t onlineCount) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(
            world, "void MyNetworkManager::BroadcastOnlineCountToRandomPlayer(System.Int32)"))
        return;
    // A player object that is going away (its connection just closed) is no longer registered
    // in effect: it would never receive the call.
    std::vector<PlayerManager*> players;
    for (PlayerManager* player : PlayerRegistry::GetPlayers(world))
        if (!player->GetGameObject().IsDestroying()) players.push_back(player);
    // On a connect the newcomer has no player object yet. So when a second player connects, one
    // object is registered and nothing is sent; when a third connects, one of the two registered
    // objects is sent 3.
    if (players.size() < 2) return;
    PlayerManager* chosen = players[world.GetRandom().Range(0, static_cast<int>(players.size()))];
    chosen->SendOnlineCount(onlineCount);
}

}  // namespace game
