#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class GameObject;
struct BoundAccount;
}  // namespace engine

namespace game {

struct PlayerInfo;

// The player object the networking layer makes for each connection on the server and shows
// on every client. On the server it is listed in PlayerRegistry for as long as it lives.
//
// The join exchange: the owning client asks for its character with its account id; the server
// looks the bound account up among the player records and either hands over the body the
// player left in the world, opens the death panel of a dead player, or asks a new account to
// spawn. Every account id and nickname the server uses comes from the connection's verified
// sign-in, never from the arguments of a command.
class PlayerManager : public engine::NetworkBehaviour {
public:
    // How far a respawn point may lie from a bag or an authored point and still match it.
    static constexpr float kSpawnPointTolerance = 0.05f;
    // A bag's revival point lies this far above the bag.
    static constexpr float kBagRespawnHeight = 0.1f;

    PlayerManager();
    void Configure(const engine::FieldReader& fields) override;

    // Commands (owning client -> server).
    void CmdCharacterReferenceRequest(const std::string& targetUserId);
    void CmdSpawnCharacter(const std::string& targetUserId, const std::string& ownerNickName);
    void CmdSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                           const engine::Vec3& _position);
    void CmdCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId);

    // Calls to the owning client.
    void TargetCheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                                    const std::string& lastCauseOfDeath);
    void TargetIntermediateForSpawn();
    void TargetCheckPlayerCharacter1(std::uint32_t characterId, bool fellStart);

    // Client: the senders of the commands (the join, and the death panel's respawn).
    void SendCharacterReferenceRequest(const std::string& targetUserId);
    void SendSpawnCharacter(const std::string& targetUserId, const std::string& ownerNickName);
    void SendSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                            const engine::Vec3& position);
    void SendCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId);

    // Server: whether a respawn of `record` may happen at `position`: one of its own bags that
    // is not cooling down (raised by kBagRespawnHeight) or an authored spawn point.
    bool IsRevivalPoint(const PlayerInfo& record, const engine::Vec3& position) const;

    engine::Ref<engine::GameObject> character;     // server: the connection's; client: its own
    std::string characterTemplate;                 // asset key copied at every spawn
    std::vector<engine::Vec3> playersSpawnPoints;  // random points of a first spawn
    std::string userId;                            // client: the signed-in account id
    std::int32_t myIndexPlayersList = -1;          // server: the account's record index
    bool fullStart = true;   // server: no spawn, hand-over or respawn on this connection yet
    bool fellStart = false;  // client: the last respawn was the connection's first spawn

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleClientStart();
    // The account bound to this player object's connection; null when there is none or when
    // `claimedId` (the id a command carried) is not that account.
    const engine::BoundAccount* BoundAccountFor(const std::string& claimedId,
                                                const char* command) const;
    const engine::BoundAccount* BoundAccount() const;
    void HandOver(engine::GameObject& body);
    engine::GameObject* SpawnCharacterAt(const engine::Vec3& position);
    void SetUpCharacter(engine::GameObject& body, const std::shared_ptr<PlayerInfo>& record,
                        std::int32_t index) const;
    void AttachToCharacter();
};

}  // namespace game
