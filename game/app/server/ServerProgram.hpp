#pragma once

#include <atomic>
#include <memory>

#include "backend/client/BackendClient.hpp"
#include "engine/core/World.hpp"
#include "engine/net/ServerTransport.hpp"
#include "game/app/ProgramData.hpp"
#include "game/app/server/BannedStatusReader.hpp"
#include "game/app/server/NetworkServerSpawner.hpp"
#include "game/app/server/ServerSettings.hpp"
#include "game/connection/OnlineCountWriter.hpp"
#include "game/terrain/MapTileSet.hpp"

namespace game {

// The game server: loads the data, listens, brings up the world scene "Map1" on the listening
// server, then runs the world from the wall clock. The map's ground heights tell the pose
// synchronisation where a rescued body may be put.
class ServerProgram {
public:
    explicit ServerProgram(ServerSettings settings);

    // False (with the reason logged) when the data, the key or the port cannot be used. The
    // transport defaults to ENet.
    bool Start(std::unique_ptr<engine::ServerTransport> transport = nullptr);
    void Run(const std::atomic<bool>& stop);
    engine::World& GetWorld() { return world; }

private:
    // False (with the reason logged) when the backend or the key file cannot be used.
    bool ConnectBackend();

    ServerSettings settings;
    engine::World world;
    ProgramData data;
    std::shared_ptr<const MapTileSet> ground;
    NetworkServerSpawner spawner{world};
    // After the world: it goes first.
    std::unique_ptr<OnlineCountWriter> onlineCount;
    std::unique_ptr<backend::BackendClient> accountRecords;  // the service credential's reads
    std::shared_ptr<BannedStatusReader> bannedStatus;
};

}  // namespace game
