#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/connection/JoinExchange.hpp"
#include "game/connection/StreamedSet.hpp"
#include "game/core/RespawnCommands.hpp"
#include "game/core/StreamSpawnCalls.hpp"
#include "game/core/StreamedKind.hpp"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

// The player object the networking layer makes for each connection on the server and shows
// on every client. On the server it is listed in PlayerRegistry for as long as it lives.
//
// The join exchange (JoinExchange): the owning client asks for its character and the server
// hands over its body, opens its death panel or has it spawn; the remote calls here hand their
// work to it.
//
// World streaming: on the server the player object carries a trigger volume that rides on the
// character. A networked world object entering it is sent once to this player's client and
// joins the streamed set; leaving it (or going) despawns it there. Later changes reach the
// object's copy through the relay operations, sent only to players that stream it.
class PlayerManager : public engine::NetworkBehaviour,
                      public RespawnCommands,
                      public StreamSpawnCalls {
public:
    PlayerManager();
    void Configure(const engine::FieldReader& fields) override;

    // Commands (owning client -> server).
    void CmdCharacterReferenceRequest(const std::string& targetUserId);
    void CmdSpawnCharacter(const std::string& targetUserId, const std::string& ownerNickName);
    void CmdSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                           const engine::Vec3& _position);
    void CmdCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId);
    // Server: the hub sent this connection a death panel with these revival points.
    void DeathPanelSent(const SleepingBagList& points) { join.PanelSent(points); }

    // Online count. Server: tells this player's client the server's player count; client:
    // logs it after this text. The game server writes its record itself (OnlineCountWriter):
    // players have no write to it.
    static constexpr std::string_view kOnlineCountLine = "Received online count: ";
    void SendOnlineCount(std::int32_t onlineCount);
    void TargetUpdateOnlineCount(std::int32_t onlineCount);

    // Calls to the owning client.
    void TargetCheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                                    const std::string& lastCauseOfDeath);
    void TargetIntermediateForSpawn();
    void TargetCheckPlayerCharacter1(std::uint32_t characterId, bool fellStart);

    // Client: the senders of the commands (the join, and the death panel's respawn).
    void SendCharacterReferenceRequest(const std::string& targetUserId);
    void SendSpawnCharacter(const std::string& targetUserId, const std::string& ownerNickName);
    void SendSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                            const engine::Vec3& position) override;
    void SendCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) override;

    // World streaming (server). Enter and exit also run from the volume's trigger events.
    void StreamEnter(engine::GameObject& other);
    void StreamExit(engine::GameObject& other);
    bool Streams(const engine::GameObject& object) const;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Relays (server): each reaches this player only while it streams the object.
    void CustomSyncDoorState(engine::GameObject& targetDoor, bool doorState);
    void CustomSyncTargetItemAmount(engine::GameObject& targetItem, std::int32_t newAmount);
    void ResourceOnCD(engine::GameObject& target);
    void ResourceOffCD(engine::GameObject& target);
    void CallStartBreakingLootBox(engine::GameObject& other, std::uint32_t targetNetId);
    // The block also leaves the streamed set: its destruction effect replaces it on the client.
    void CallStartDestroyingBlock(engine::GameObject& other, std::uint32_t targetNetId);
    void ReLoadBlock(engine::GameObject& other, const std::string& newAssetName);
    void CustomUpdateFurnaceState(engine::GameObject& targetItem, std::uint32_t targetNetId,
                                  bool isOn);
    void SendOnOffCodeLock(engine::GameObject& target, bool isOn);

    // The spawn calls of the streamed kinds (server), with the object's pose.
    void SpawnNewBlock(const engine::GameObject& object, const std::string& key,
                       std::uint32_t netId) override;
    void SpawnNewGrave(const engine::GameObject& object, const std::string& key,
                       std::uint32_t netId) override;
    void SpawnNewFurnace(const engine::GameObject& object, const std::string& key, bool isOn,
                         std::uint32_t netId) override;
    void SpawnNewObject(const engine::GameObject& object, const std::string& key,
                        std::uint32_t netId) override;
    void SpawnNewObjectFullRot(const engine::GameObject& object, const std::string& key,
                               std::uint32_t netId) override;
    void SpawnNewDoor(const engine::GameObject& object, const std::string& key, std::uint32_t netId,
                      bool haveCodeLock, bool open) override;
    void SpawnNewItem(const engine::GameObject& object, const std::string& key, std::int32_t amount,
                      const std::string& activeSkinName, std::uint32_t netId) override;
    void SpawnNewBush(const engine::GameObject& object, const std::string& key, bool onCoolDown,
                      std::uint32_t netId) override;
    void SpawnNewLootBox(const engine::GameObject& object, const std::string& key,
                         std::uint32_t netId) override;

    // Streaming calls to the owning client: each builds, removes or changes a copy.
    void TargetSpawnNewBlock(const std::string& blockAssetName, float Ox, float Oy, float Oz,
                             float yRotation, std::uint32_t curNetId);
    void TargetSpawnNewGrave(const std::string& graveAssetName, float Ox, float Oy, float Oz,
                             float yRotation, std::uint32_t curNetId);
    void TargetSpawnNewFurnace(const std::string& objectAssetName, float Ox, float Oy, float Oz,
                               float yRotation, bool isOn, std::uint32_t curNetId);
    void TargetSpawnNewObject(const std::string& objectAssetName, float Ox, float Oy, float Oz,
                              float yRotation, std::uint32_t curNetId);
    void TargetSpawnNewObjectFullRot(const std::string& objectAssetName, const engine::Vec3& objPos,
                                     const engine::Quat& newRotation, std::uint32_t curNetId);
    void TargetSpawnNewDoor(const std::string& objectAssetName, float Ox, float Oy, float Oz,
                            float yRotation, std::uint32_t curNetId, bool haveCodeLock, bool open);
    void TargetSpawnNewItem(const std::string& itemAssetName, float Ox, float Oy, float Oz,
                            std::int32_t _amount, const std::string& activeSkinName,
                            std::uint32_t curNetId);
    void TargetSpawnNewBush(const std::string& itemAssetName, float Ox, float Oy, float Oz,
                            bool onCoolDown, std::uint32_t curNetId);
    void TargetSpawnNewLootBox(const std::string& itemAssetName, const engine::Vec3& pos,
                               float rotationY, std::uint32_t curNetId);
    void TargetDespawnSomething(std::uint32_t targetNetId);
    // Client: the clips a streamed block rebuilt at level 2 and at level 3 plays.
    std::string StoneUpgradeSound;
    std::string MetalUpgradeSound;
    void PlayUpgradeSound(const engine::GameObject& rebuilt);
    void TargetSyncDoorState(std::uint32_t targetDoorId, bool doorState);
    void TargetChangeItemAmount(std::uint32_t targetItemObjectId, std::int32_t newAmount);
    void TargetOffResource(std::uint32_t targetResId);
    void TargetOnResource(std::uint32_t targetResId);
    void TargetStartBreakingLootBox(std::uint32_t targetNetId);
    void TargetStartDestroyingBlock(std::uint32_t targetNetId);
    void TargetReLoadBlock(std::uint32_t targetNetId, const std::string& blockAssetName);
    void TargetUpdateFurnaceState(std::uint32_t targetNetId, bool isOn);
    void TargetOnOffCodeLock(std::uint32_t targetNetId, bool isOn);

    engine::Ref<engine::GameObject> character;     // server: the connection's; client: its own
    std::string characterTemplate;                 // asset key copied at every spawn
    std::vector<engine::Vec3> playersSpawnPoints;  // random points of a first spawn
    std::string userId;                            // client: the signed-in account id
    std::int32_t myIndexPlayersList = -1;          // server: the account's record index
    bool fullStart = true;         // server: no spawn, hand-over or respawn on this connection yet
    bool joinAnswered = false;     // server: this connection's join request was carried out
    bool fellStart = false;        // client: the last respawn was the connection's first spawn
    StreamedSet triggeredObjects;  // server: the streamed set

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterStreamingCalls();
    void HandleClientStart();
    // Server: sends `send(netId)` to this player when it streams `object`.
    template <class Send>
    void RelayIfStreamed(const engine::GameObject& object, Send&& send);
    // Client: builds a streamed copy from a spawn call (bad values are dropped).
    void BuildCopy(std::uint32_t netId, const std::string& assetKey, const engine::Vec3& position,
                   const engine::Quat& rotation, StreamedSpawnFlags flags);
    void RegisterOnlineCountCalls();

    // It sends the join's answers to the owning client.
    friend class JoinExchange;
    JoinExchange join{*this};
    bool localPlayer = false;  // client: this is the client's own player object
};

}  // namespace game
