#include "game/connection/PlayerManager.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerItemStreaming.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"

namespace game {

namespace {
constexpr float kFullVitals = 100;

bool Near(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(a - b) <= PlayerManager::kSpawnPointTolerance;
}

engine::GameObject* LivingBody(const PlayerInfo& record) {
    engine::GameObject* body = record.playerCharacterObject.Get();
    return body && !body->IsDestroying() ? body : nullptr;
}

void FillForSpawn(PlayerInfo& record, engine::GameObject& body, std::uint32_t netId,
                  const std::string& nickName) {
    record.playerCharacterObject = &body;
    record.playerCharacterId = netId;
    record.nickName = nickName;
    record.online = true;
    record.health = record.hunger = record.thirst = kFullVitals;
    record.deathData->death = false;
}
}  // namespace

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
    fields.Read("StoneUpgradeSound", StoneUpgradeSound);
    fields.Read("MetalUpgradeSound", MetalUpgradeSound);
}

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
    if (GetWorld().GetRole() != engine::World::Role::Client || !IsOwned()) return;
    localPlayer = true;
    HandleClientStart();
}

void PlayerManager::OnDestroy() {
    // Also after the server stopped: the list never keeps a destroyed object.
    PlayerRegistry::UnregisterPlayer(GetWorld(), this);
    // What this connection streamed goes with it; a new connection streams it all again.
    if (localPlayer) StreamedCopies::Of(GetWorld()).Clear();
}

// The account binding ---------------------------------------------------------------------------

const engine::BoundAccount* PlayerManager::BoundAccount() const {
    return engine::NetworkServer::Of(GetWorld()).AccountOf(OwnerConnection());
}

const engine::BoundAccount* PlayerManager::BoundAccountFor(const std::string& claimedId,
                                                           const char* command) const {
    const engine::BoundAccount* account = BoundAccount();
    if (!account) return nullptr;
    if (claimedId != account->accountId) {
        GetWorld().GetLog().Warning(std::string(command) + " refused: connection " +
                                    std::to_string(OwnerConnection()) +
                                    " named an account other than its own sign-in");
        return nullptr;
    }
    return account;
}

// Client start ----------------------------------------------------------------------------------

void PlayerManager::HandleClientStart() {
    engine::World& world = GetWorld();
    userId = SignedInUser::Of(world).userId;
    world.GetLog().Info("UserId: " + userId);
    SendCharacterReferenceRequest(userId);
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world)) loading->ShowAds();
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

// The join on the server ------------------------------------------------------------------------

void PlayerManager::CmdCharacterReferenceRequest(const std::string& targetUserId) {
    // The join exchange runs once per connection; a second request is dropped.
    if (joinAnswered) return;
    const engine::BoundAccount* account =
        BoundAccountFor(targetUserId, "CmdCharacterReferenceRequest");
    if (!account) return;
    joinAnswered = true;
    engine::World& world = GetWorld();
    const engine::ConnectionId connection = OwnerConnection();
    world.GetLog().Info("OnServerConnect(ClientCallback): Client Connected. | UserId: " +
                        engine::Log::PeerText(account->accountId));
    if (ResourceHealthManager* resources = ResourceHealthManager::Instance(world))
        resources->SyncForOne(connection);

    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    const int index = hub ? hub->IndexOfAccount(account->accountId) : -1;
    if (index < 0) {
        world.GetLog().Info("NeedSpawn");
        SendTarget(connection, &PlayerManager::TargetIntermediateForSpawn);
        return;
    }
    const std::shared_ptr<PlayerInfo> record = hub->ByIndex(index);
    myIndexPlayersList = index;
    record->online = true;
    if (engine::GameObject* body = LivingBody(*record)) {
        HandOver(*body);
        fullStart = false;
        SendTarget(connection, &PlayerManager::TargetCheckPlayerCharacter,
                   record->playerCharacterId, false, std::string());
        return;
    }
    hub->ReCalcSleepBags(connection, *record);
}

void PlayerManager::HandOver(engine::GameObject& body) {
    auto& network = engine::NetworkServer::Of(GetWorld());
    engine::NetworkIdentity* identity = body.GetComponent<engine::NetworkIdentity>();
    if (identity) {
        if (identity->OwnerConnection() != engine::kNoConnection &&
            identity->OwnerConnection() != OwnerConnection())
            network.RemoveOwnership(*identity);
        network.GiveOwnership(*identity, OwnerConnection());
    }
    // Another device of the same account loses the body: its player object stays in the world
    // instead of going with the body when it dies.
    for (PlayerManager* other : PlayerRegistry::GetPlayers(GetWorld())) {
        if (other == this || other->character.Get() != &body) continue;
        other->character = {};
        other->GetGameObject().SetParent(nullptr, true);
    }
    character = &body;
    AttachToCharacter();
}

void PlayerManager::CmdSpawnCharacter(const std::string& targetUserId,
                                      const std::string& /*ownerNickName*/) {
    const engine::BoundAccount* account = BoundAccountFor(targetUserId, "CmdSpawnCharacter");
    if (!account) return;
    engine::World& world = GetWorld();
    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    if (!hub) return;
    if (hub->IndexOfAccount(account->accountId) >= 0) {
        world.GetLog().Warning("CmdSpawnCharacter ignored: account " +
                               engine::Log::PeerText(account->accountId) +
                               " already has a player record");
        return;
    }
    if (playersSpawnPoints.empty()) {
        world.GetLog().Error("CmdSpawnCharacter: no spawn points authored");
        return;
    }
    const int point = world.GetRandom().Range(0, static_cast<int>(playersSpawnPoints.size()));
    engine::GameObject* body = SpawnCharacterAt(playersSpawnPoints[point]);
    if (!body) return;

    auto record = std::make_shared<PlayerInfo>();
    record->accountId = account->accountId;
    FillForSpawn(*record, *body, body->GetComponent<engine::NetworkIdentity>()->NetId(),
                 account->nickname);
    record->deathData->causeOfDeath = std::string();
    record->deathData->lastDeathPosition = engine::Vec3(0);
    hub->playersInfoList.push_back(record);
    myIndexPlayersList = static_cast<std::int32_t>(hub->playersInfoList.size()) - 1;

    SetUpCharacter(*body, record, myIndexPlayersList);
    AttachToCharacter();
    world.GetLog().Info("Spawn character for new client: " + std::to_string(OwnerConnection()));
    fullStart = false;
    SendTarget(&PlayerManager::TargetCheckPlayerCharacter, record->playerCharacterId, false,
               std::string());
}

void PlayerManager::CmdSpawnCharacterOnTargetPosition(const std::string& /*ownerNickName*/,
                                                      const engine::Vec3& _position) {
    const engine::BoundAccount* account = BoundAccount();
    if (!account) return;
    engine::World& world = GetWorld();
    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    if (!hub) return;
    // The record of the bound account, not an index the connection may not have set.
    const int index = hub->IndexOfAccount(account->accountId);
    const std::shared_ptr<PlayerInfo> record = hub->ByIndex(index);
    if (!record || !record->deathData->death || LivingBody(*record)) {
        world.GetLog().Warning("CmdSpawnCharacterOnTargetPosition ignored: account " +
                               engine::Log::PeerText(account->accountId) + " is not dead");
        return;
    }
    if (!IsRevivalPoint(*record, _position)) {
        world.GetLog().Warning("CmdSpawnCharacterOnTargetPosition ignored: account " +
                               engine::Log::PeerText(account->accountId) +
                               " asked for a point that is not its own");
        return;
    }
    engine::GameObject* body = SpawnCharacterAt(_position);
    if (!body) return;
    myIndexPlayersList = index;
    FillForSpawn(*record, *body, body->GetComponent<engine::NetworkIdentity>()->NetId(),
                 account->nickname);

    SetUpCharacter(*body, record, index);
    AttachToCharacter();
    world.GetLog().Info("Spawn character for new client: " + std::to_string(OwnerConnection()));
    SendTarget(&PlayerManager::TargetCheckPlayerCharacter1, record->playerCharacterId, fullStart);
    fullStart = false;
}

bool PlayerManager::IsRevivalPoint(const PlayerInfo& record, const engine::Vec3& position) const {
    if (!engine::IsFinite(position)) return false;
    for (const auto& bag : record.sleepingBagsHashList) {
        const engine::GameObject* object = bag.Get();
        if (!object || object->IsDestroying()) continue;
        const auto* info = object->GetComponent<SleepingBagInfo>();
        if (info && info->coolDownTime >= 1) continue;
        const engine::Vec3 point =
            object->GetTransform().Position() + engine::Vec3(0, kBagRespawnHeight, 0);
        if (Near(point, position)) return true;
    }
    for (const engine::Vec3& point : playersSpawnPoints)
        if (Near(point, position)) return true;
    return false;
}

void PlayerManager::CmdCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) {
    // Only this connection's own record: a player cools down no one else's bag.
    if (myIndexPlayersList < 0) return;
    if (GameMultiplayerManager* hub = GameMultiplayerManager::Instance(GetWorld()))
        hub->CallStartCDonSleepingBag(myIndexPlayersList, targetSBNetId);
}

engine::GameObject* PlayerManager::SpawnCharacterAt(const engine::Vec3& position) {
    engine::GameObject* body =
        engine::NetworkServer::Of(GetWorld())
            .Spawn(characterTemplate, position, engine::Identity(), {.owner = OwnerConnection()});
    if (!body) {
        GetWorld().GetLog().Error("character template '" + characterTemplate +
                                  "' could not be spawned");
        return nullptr;
    }
    character = body;
    return body;
}

void PlayerManager::SetUpCharacter(engine::GameObject& body,
                                   const std::shared_ptr<PlayerInfo>& record,
                                   std::int32_t index) const {
    if (auto* indicators = body.GetComponent<Indicators>()) {
        indicators->myIndexInPlayersList = index;
        indicators->TakeMeFromPlayerInfoList();
    }
    if (auto* inventory = body.GetComponent<InventoryManager>()) inventory->InventoryOneUpdate();
    if (auto* clientInfo = body.GetComponent<ClientInfo>()) {
        clientInfo->PlayerId = record->accountId;
        clientInfo->playerInfo = record;
    }
    if (auto* controller = body.GetComponent<MobileCharacterController>())
        controller->forServerCurrentModelClientNickname = record->nickName;
}

void PlayerManager::AttachToCharacter() {
    engine::GameObject* body = character.Get();
    if (!body) return;
    // The player object and its streaming volume move with the character.
    GetGameObject().SetParent(body, false);
    GetTransform().SetLocalPosition(engine::Vec3(0));
    GetTransform().SetLocalRotation(engine::Identity());
}

// The join on the owning client -----------------------------------------------------------------

void PlayerManager::TargetCheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                                               const std::string& lastCauseOfDeath) {
    ClientLoadingSequence::On(GetGameObject())
        .WaitForCharacter(characterId, deathChecker, lastCauseOfDeath);
}

void PlayerManager::TargetIntermediateForSpawn() {
    const LoadingSceneManager* loading = LoadingSceneManager::Instance(GetWorld());
    SendSpawnCharacter(userId, loading ? loading->myNickName : std::string());
}

void PlayerManager::TargetCheckPlayerCharacter1(std::uint32_t characterId, bool firstSpawn) {
    fellStart = firstSpawn;
    ClientLoadingSequence::On(GetGameObject()).WaitForCharacter1(characterId, firstSpawn);
}

}  // namespace game
