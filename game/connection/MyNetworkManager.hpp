#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/core/SingletonPersistent.hpp"
#include "engine/net/ClientOptions.hpp"
#include "engine/net/ClientTransport.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/ServerOptions.hpp"
#include "engine/net/ServerTransport.hpp"

namespace game {

struct PlayerInfo;

// The game's network manager, one per world and kept across scene loads. On a client it
// connects to the chosen game server; on the server it logs connections, makes each one's
// player object, cleans up after a disconnect (the body stays asleep, the views it held are
// released) and keeps the server's player count in its backend record up to date.
class MyNetworkManager : public engine::SingletonPersistent<MyNetworkManager> {
public:
    // What a disconnect releases for the leaving character, in this order. Each is filled by
    // the subsystem that owns the container; an empty one is skipped.
    enum class DisconnectRelease { Furnace, LootBag, Recycler, ResearchTable, Cabinet, Storage };
    using ReleaseHook = std::function<void(engine::GameObject& character)>;
    static void SetDisconnectRelease(engine::World& world, DisconnectRelease which,
                                     ReleaseHook hook);

    // Client: the target of the connection, set by ConnectToServer.
    std::string networkAddress = "127.0.0.1";
    std::uint16_t networkPort = 7777;
    // Client: build version and data hash of the handshake. The token is the backend session's
    // when a backend client is in use, else the one given here.
    engine::ClientOptions clientOptions;
    // Client: the transport of a new connection; ENet unless replaced (tests use the in-memory
    // wire).
    std::function<std::unique_ptr<engine::ClientTransport>()> makeClientTransport;
    // Server: the record of an account among the server's player records (wired to
    // GameMultiplayerManager); none when unset.
    std::function<PlayerInfo*(const std::string& accountId)> findPlayerRecord;
    // Server: writes the number of players into the server's own backend record whenever it
    // changes (OnlineCountWriter); unset without a backend.
    std::function<void(std::int32_t onlineCount)> writeOnlineCount;

    // Server: listens, then loads the world scene, so that the scene's server objects wake on
    // an active server.
    bool StartServer(std::unique_ptr<engine::ServerTransport> transport,
                     engine::ServerOptions options, const std::string& sceneName = "Map1");

    // Client: sets the target, loads `sceneName` in place of the current scene and then opens
    // the connection, once per join.
    void ConnectToServer(const std::string& ipAddress, std::uint16_t port,
                         const std::string& sceneName);
    bool Connecting() const { return connecting; }

    void HandleServerConnect(engine::ConnectionId connection);
    void HandleServerDisconnect(engine::ConnectionId connection);
    void HandleServerAddPlayer(engine::ConnectionId connection);
    void HandleServerError(engine::ConnectionId connection, const std::string& error);
    void HandleClientError(const std::string& error);

    // Server: sends the count to one registered player at random, when two or more are.
    void BroadcastOnlineCountToRandomPlayer(std::int32_t onlineCount);

    // "yyyy-MM-dd HH:mm:ss" of the world's UTC clock plus three hours.
    static std::string ServerTimeStamp(engine::World& world);

protected:
    void OnAwake() override;
    void OnDestroy() override;

private:
    struct Releases {
        ReleaseHook hooks[6];
    };

    engine::Routine Connect(std::string sceneName);
    void PutToSleep(engine::GameObject& character);

    bool installed = false;
    bool connecting = false;
};

}  // namespace game
