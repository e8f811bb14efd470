#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
struct BoundAccount;
}  // namespace engine

namespace game {

class PlayerManager;
struct PlayerInfo;

// The join exchange of one player object: the owning client asks for its character with its
// account id; the server looks the bound account up among the player records and either hands
// over the body the player left in the world, opens the death panel of a dead player, or asks a
// new account to spawn; the respawn after a death follows. Every account id and nickname the
// server uses comes from the connection's verified sign-in, never from the arguments of a
// command. The player object's remote calls hand their work to it.
class JoinExchange {
public:
    // How far a respawn point may lie from a bag or an authored point and still match it.
    static constexpr float kSpawnPointTolerance = 0.05f;
    // A bag's revival point lies this far above the bag.
    static constexpr float kBagRespawnHeight = 0.1f;

    explicit JoinExchange(PlayerManager& player) : player(player) {}

    // Client: the owning client's start sends the request.
    void HandleClientStart();

    // Server: the commands.
    void CharacterReferenceRequest(const std::string& targetUserId);
    void SpawnCharacter(const std::string& targetUserId);
    void SpawnCharacterOnTargetPosition(const engine::Vec3& position);
    void CallStartCoolDownSleepingBag(std::uint32_t targetSBNetId);

    // Server: whether a respawn of `record` may happen at `position`: one of its own bags that
    // is not cooling down (raised by kBagRespawnHeight) or an authored spawn point.
    bool IsRevivalPoint(const PlayerInfo& record, const engine::Vec3& position) const;

    // Client: the answers.
    void CheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                              const std::string& lastCauseOfDeath);
    void IntermediateForSpawn();
    void CheckPlayerCharacter1(std::uint32_t characterId, bool firstSpawn);

private:
    // The account bound to the player object's connection; null when there is none or when
    // `claimedId` (the id a command carried) is not that account.
    const engine::BoundAccount* BoundAccountFor(const std::string& claimedId,
                                                const char* command) const;
    const engine::BoundAccount* BoundAccount() const;
    void HandOver(engine::GameObject& body);
    engine::GameObject* SpawnCharacterAt(const engine::Vec3& position);
    void SetUpCharacter(engine::GameObject& body, const std::shared_ptr<PlayerInfo>& record,
                        std::int32_t index) const;
    void AttachToCharacter();

    PlayerManager& player;
};

}  // namespace game
