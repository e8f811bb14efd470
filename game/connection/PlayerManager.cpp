/*
 * Ties a player object's life to the registry, the streaming and the join. On an active server
 * Awake lists the object and installs the streaming; on the owning client Start sets off the join
 * exchange. From there a request travels in a circle: a Send method on the client issues a
 * command, the matching Cmd method runs on the server and hands it to the join member, and the
 * answer returns as a Target call that the client's own join member takes up. OnDestroy undoes the
 * listing and, for the client's own player, the streamed copies.
 */
#include "game/connection/PlayerManager.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/connection/PlayerItemStreaming.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/core/PlayerRegistry.hpp"

namespace game {

// Server and client both run this constructor, so both ends hold the same set of calls before
// Awake or Start can use one.
PlayerManager::PlayerManager() {
    RegisterOnlineCountCalls();
    // The join exchange runs once per connection; a respawn once per death.
    RegisterCommand("CmdCharacterReferenceRequest", &PlayerManager::CmdCharacterReferenceRequest,
                    engine::CallBudget::Calls(1, 4));
    RegisterCommand("CmdSpawnCharacter", &PlayerManager::CmdSpawnCharacter,
                    engine::CallBudget::Calls(1, 4));
    RegisterCommand("CmdSpawnCharacterOnTargetPosition",
                    &PlayerManager::CmdSpawnCharacterOnTargetPosition,
                    engine::CallBudget::Calls(2, 8));
    RegisterCommand("CmdCallStartCoolDownSleepingBag",
                    &PlayerManager::CmdCallStartCoolDownSleepingBag,
                    engine::CallBudget::Calls(2, 8));
    RegisterTargetRpc("TargetCheckPlayerCharacter", &PlayerManager::TargetCheckPlayerCharacter);
    RegisterTargetRpc("TargetIntermediateForSpawn", &PlayerManager::TargetIntermediateForSpawn);
    RegisterTargetRpc("TargetCheckPlayerCharacter1", &PlayerManager::TargetCheckPlayerCharacter1);
    RegisterStreamingCalls();
}

void PlayerManager::Configure(const engine::FieldReader& fields) {
    fields.Read("characterTemplate", characterTemplate);
    fields.Read("playersSpawnPoints", playersSpawnPoints);
    // Both clips are used on the client alone, by PlayUpgradeSound; an empty name there means no
    // sound.
    fields.Read("StoneUpgradeSound", StoneUpgradeSound);
    fields.Read("MetalUpgradeSound", MetalUpgradeSound);
}

// The branch is chosen once, at this moment, so the server must be active before its player
// objects wake; otherwise the object is not listed and its volume is switched off.
void PlayerManager::Awake() {
    if (GetWorld().ServerActive()) {
        PlayerRegistry::RegisterPlayer(GetWorld(), this);
        PlayerItemStreaming::InstallIn(GetWorld());
        return;
    }
    // The streaming volume works on the server only.
    for (engine::Collider* volume : GetGameObject().GetComponents<engine::Collider>())
        volume->SetEnabled(false);
}

void PlayerManager::Start() {
    // A client also has the objects of other players; these leave here, so they start no join and
    // their localPlayer stays false.
    if (GetWorld().GetRole() != engine::World::Role::Client || !IsOwned()) return;
    localPlayer = true;
    HandleClientStart();
}

// Runs on clients too, where Awake listed nothing, so the registry is also asked to remove players
// it never held.
void PlayerManager::OnDestroy() {
    // Also after the server stopped: the list never keeps a destroyed object.
    PlayerRegistry::UnregisterPlayer(GetWorld(), this);
    // What this connection streamed goes with it; a new connection streams it all again.
    if (localPlayer) StreamedCopies::Of(GetWorld()).Clear();
}

// The commands' senders (client) ------------------------------------------------------------

void PlayerManager::HandleClientStart() {
    join.HandleClientStart();
}

void PlayerManager::SendCharacterReferenceRequest(const std::string& targetUserId) {
    SendCommand(&PlayerManager::CmdCharacterReferenceRequest, targetUserId);
}

void PlayerManager::SendSpawnCharacter(const std::string& targetUserId,
                                       const std::string& ownerNickName) {
    SendCommand(&PlayerManager::CmdSpawnCharacter, targetUserId, ownerNickName);
}

void PlayerManager::SendSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                                       const engine::Vec3& position) {
    SendCommand(&PlayerManager::CmdSpawnCharacterOnTargetPosition, ownerNickName, position);
}

void PlayerManager::SendCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) {
    SendCommand(&PlayerManager::CmdCallStartCoolDownSleepingBag, targetSBNetId);
}

// The join's calls hand their work to the exchange ------------------------------------------

void PlayerManager::CmdCharacterReferenceRequest(const std::string& targetUserId) {
    join.CharacterReferenceRequest(targetUserId);
}

// The nickname travels with the call but has no part in the spawn: only the account id reaches the
// exchange.
void PlayerManager::CmdSpawnCharacter(const std::string& targetUserId,
                                      const std::string& /*ownerNickName*/) {
    join.SpawnCharacter(targetUserId);
}

void PlayerManager::CmdSpawnCharacterOnTargetPosition(const std::string& /*ownerNickName*/,
                                                      const engine::Vec3& _position) {
    join.SpawnCharacterOnTargetPosition(_position);
}

void PlayerManager::CmdCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) {
    join.CallStartCoolDownSleepingBag(targetSBNetId);
}

void PlayerManager::TargetCheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                                               const std::string& lastCauseOfDeath) {
    join.CheckPlayerCharacter(characterId, deathChecker, lastCauseOfDeath);
}

void PlayerManager::TargetIntermediateForSpawn() {
    join.IntermediateForSpawn();
}

void PlayerManager::TargetCheckPlayerCharacter1(std::uint32_t characterId, bool firstSpawn) {
    join.CheckPlayerCharacter1(characterId, firstSpawn);
}

}  // namespace game
