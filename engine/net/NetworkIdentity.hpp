#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/net/ConnectionId.hpp"

namespace engine {

// Marks an object as networked: its network id, the asset key clients make it from, its owner.
// Scene objects carry an authored `sceneId` instead: the server spawns its copy when it wakes,
// and each client matches the copy in its own scene by that id.
class NetworkIdentity : public Component {
public:
    std::uint32_t NetId() const { return netId; }
    const std::string& AssetKey() const { return assetKey; }
    std::uint32_t SceneId() const { return sceneId; }
    // Server: the owning connection (0 = none). Clients know only whether they own it.
    ConnectionId OwnerConnection() const { return owner; }
    bool IsServer() const { return isServer; }
    bool IsClient() const { return isClient; }
    bool IsOwned() const { return isOwned; }
    bool IsHidden() const { return hidden; }

    void Configure(const FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class NetworkServer;
    friend class NetworkClient;

    std::uint32_t netId = 0;
    std::string assetKey;
    std::uint32_t sceneId = 0;
    ConnectionId owner = kNoConnection;
    bool isServer = false;
    bool isClient = false;
    bool isOwned = false;
    bool hidden = false;
    bool sceneRegistered = false;  // client: known to the client as a scene object
};

}  // namespace engine
