#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"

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
    // A refused respawn of a dead player sends a fresh death panel at most this often.
    static constexpr double kRefusalPanelInterval = 1;

    explicit JoinExchange(PlayerManager& player) : player(player) {}

    // Client: the owning client's start sends the request.
    void HandleClientStart();

    // Server: the commands.
    void CharacterReferenceRequest(const std::string& targetUserId);
    void SpawnCharacter(const std::string& targetUserId);
    void SpawnCharacterOnTargetPosition(const engine::Vec3& position);
    void CallStartCoolDownSleepingBag(std::uint32_t targetSBNetId);

    // Server: the revival points of the death panel just sent to this connection; a respawn
    // may only choose among them (or an authored spawn point).
    void PanelSent(const SleepingBagList& points);

    // Client: the answers.
    void CheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                              const std::string& lastCauseOfDeath);
    void IntermediateForSpawn();
    void CheckPlayerCharacter1(std::uint32_t characterId, bool firstSpawn);

private:
    // Where a respawn of `record` at `position` may happen: a bag of the last panel that is
    // free by now (at `bag`, null when the bag is gone since) or an authored spawn point.
    struct RevivalPoint {
        bool allowed = false;
        engine::GameObject* bag = nullptr;
    };
    RevivalPoint ResolveRevivalPoint(const PlayerInfo& record, const engine::Vec3& position) const;
    void RefuseRespawn(const PlayerInfo& record, const std::string& why);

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
    std::vector<SleepingBagInfoForClient> panelPoints;  // of the last death panel sent
    double panelSentAt = 0;
    double refusalPanelAt = -kRefusalPanelInterval;
    std::uint32_t respawnBag = 0;  // the bag the last respawn chose, until its cool-down request
};

}  // namespace game
