/*
 * Carries one player connection from sign-in to a character in the world, and a dead player back
 * to life. The client start sends the account id, and the server answers in one of three ways: it
 * asks a new account to request a spawn, hands a living body back, or sends the death panel. A
 * spawn or respawn then ends with a message that makes the client wait for its character. Server
 * decisions rest on the account bound to the connection, not on the id a request names. The
 * offered revival points and the chosen bag are remembered between requests to check the next one.
 */
#include "game/connection/JoinExchange.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/NetIdOf.hpp"
#include "game/connection/PlayerManager.hpp"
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

// A client names a revival point by its position, so the match allows a small distance instead of
// asking for exact equality.
bool Near(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(a - b) <= JoinExchange::kSpawnPointTolerance;
}

// A body on its way out counts as none, so its owner can already respawn.
engine::GameObject* LivingBody(const PlayerInfo& record) {
    engine::GameObject* body = record.playerCharacterObject.Get();
    return body && !body->IsDestroying() ? body : nullptr;
}

// Shared by the first spawn and the respawn. Clearing the death flag is what makes a second
// respawn request fail; the cause and place of the last death are left as they were.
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

// The account binding ---------------------------------------------------------------------------

const engine::BoundAccount* JoinExchange::BoundAccount() const {
    return engine::NetworkServer::Of(player.GetWorld()).AccountOf(player.OwnerConnection());
}

// The claimed id is only compared. Callers go on with the returned account, so a request can't act
// for another one. A connection without an account gets null with no log line, a mismatch gets a
// warning.
const engine::BoundAccount* JoinExchange::BoundAccountFor(const std::string& claimedId,
                                                          const char* command) const {
    const engine::BoundAccount* account = BoundAccount();
    if (!account) return nullptr;
    if (claimedId != account->accountId) {
        player.GetWorld().GetLog().Warning(std::string(command) + " refused: connection " +
                                           std::to_string(player.OwnerConnection()) +
                                           " named an account other than its own sign-in");
        return nullptr;
    }
    return account;
}

// Client start ----------------------------------------------------------------------------------

void JoinExchange::HandleClientStart() {
    engine::World& world = player.GetWorld();
    // Stored before the request goes out, because IntermediateForSpawn sends the same id again
    // later.
    player.userId = SignedInUser::Of(world).userId;
    world.GetLog().Info("UserId: " + player.userId);
    player.SendCharacterReferenceRequest(player.userId);
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world)) loading->ShowAds();
}

// The join on the server ------------------------------------------------------------------------

void JoinExchange::CharacterReferenceRequest(const std::string& targetUserId) {
    // The join exchange runs once per connection; a second request is dropped.
    if (player.joinAnswered) return;
    const engine::BoundAccount* account =
        BoundAccountFor(targetUserId, "CmdCharacterReferenceRequest");
    if (!account) return;
    // Set only after the account check, so a refused request doesn't use up the one exchange.
    player.joinAnswered = true;
    engine::World& world = player.GetWorld();
    const engine::ConnectionId connection = player.OwnerConnection();
    world.GetLog().Info("OnServerConnect(ClientCallback): Client Connected. | UserId: " +
                        engine::Log::PeerText(account->accountId));
    // Comes before the branches below, so new, living and dead players all get the resource state.
    if (ResourceHealthManager* resources = ResourceHealthManager::Instance(world))
        resources->SyncForOne(connection);

    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    // Without a hub the index is -1 too and the client is told to ask for a spawn, which
    // SpawnCharacter then drops.
    const int index = hub ? hub->IndexOfAccount(account->accountId) : -1;
    if (index < 0) {
        world.GetLog().Info("NeedSpawn");
        player.SendTarget(connection, &PlayerManager::TargetIntermediateForSpawn);
        return;
    }
    const std::shared_ptr<PlayerInfo> record = hub->ByIndex(index);
    // CallStartCoolDownSleepingBag needs this index later to name the record.
    player.myIndexPlayersList = index;
    record->online = true;
    if (engine::GameObject* body = LivingBody(*record)) {
        HandOver(*body);
        // Cleared only when a body is handed back. A player who joins dead keeps the flag as it
        // is, and the respawn passes it on to the client.
        player.fullStart = false;
        player.SendTarget(connection, &PlayerManager::TargetCheckPlayerCharacter,
                          record->playerCharacterId, false, std::string());
        return;
    }
    // No living body: the player chooses a point on the panel and comes back through
    // SpawnCharacterOnTargetPosition.
    hub->ReCalcSleepBags(connection, *record);
}

// Gives an existing body to this connection, for a player who returns while the character is still
// in the world.
void JoinExchange::HandOver(engine::GameObject& body) {
    auto& network = engine::NetworkServer::Of(player.GetWorld());
    engine::NetworkIdentity* identity = body.GetComponent<engine::NetworkIdentity>();
    if (identity) {
        // Another connection's ownership is taken away before the new one is given; a body that is
        // unowned or already belongs to this connection skips that step.
        if (identity->OwnerConnection() != engine::kNoConnection &&
            identity->OwnerConnection() != player.OwnerConnection())
            network.RemoveOwnership(*identity);
        network.GiveOwnership(*identity, player.OwnerConnection());
    }
    // Another device of the same account loses the body: its player object stays in the world
    // instead of going with the body when it dies.
    for (PlayerManager* other : PlayerRegistry::GetPlayers(player.GetWorld())) {
        if (other == &player || other->character.Get() != &body) continue;
        other->character = {};
        other->GetGameObject().SetParent(nullptr, true);
    }
    // Must be set before the attach, which reads the body from here.
    player.character = &body;
    AttachToCharacter();
}

// First spawn only: an account that already has a record must come back by way of the join or the
// respawn.
void JoinExchange::SpawnCharacter(const std::string& targetUserId) {
    const engine::BoundAccount* account = BoundAccountFor(targetUserId, "CmdSpawnCharacter");
    if (!account) return;
    engine::World& world = player.GetWorld();
    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    if (!hub) return;
    // Keeps one record per account. A repeated request would otherwise add a second record that
    // the lookup by account could not tell from the first.
    if (hub->IndexOfAccount(account->accountId) >= 0) {
        world.GetLog().Warning("CmdSpawnCharacter ignored: account " +
                               engine::Log::PeerText(account->accountId) +
                               " already has a player record");
        return;
    }
    const std::vector<engine::Vec3>& points = player.playersSpawnPoints;
    if (points.empty()) {
        world.GetLog().Error("CmdSpawnCharacter: no spawn points authored");
        return;
    }
    // The result is used directly as an index, so the list must not be empty here.
    const int point = world.GetRandom().Range(0, static_cast<int>(points.size()));
    engine::GameObject* body = SpawnCharacterAt(points[point]);
    // The record is made after the body, so a failed spawn leaves no record behind and the account
    // may ask again.
    if (!body) return;

    auto record = std::make_shared<PlayerInfo>();
    record->accountId = account->accountId;
    // The character template must carry a NetworkIdentity, whose id becomes the record's character
    // id.
    FillForSpawn(*record, *body, body->GetComponent<engine::NetworkIdentity>()->NetId(),
                 account->nickname);
    record->deathData->causeOfDeath = std::string();
    record->deathData->lastDeathPosition = engine::Vec3(0);
    hub->playersInfoList.push_back(record);
    // Taken after the push: the first record makes the size 1 and gets index 0.
    player.myIndexPlayersList = static_cast<std::int32_t>(hub->playersInfoList.size()) - 1;

    // Set-up follows the push because Indicators is given the record's index in the list.
    SetUpCharacter(*body, record, player.myIndexPlayersList);
    AttachToCharacter();
    world.GetLog().Info("Spawn character for new client: " +
                        std::to_string(player.OwnerConnection()));
    player.fullStart = false;
    player.SendTarget(&PlayerManager::TargetCheckPlayerCharacter, record->playerCharacterId, false,
                      std::string());
}

// Respawn of a dead player. Everything that can refuse the request is checked before a body is
// made, and the record is changed only once the body exists.
void JoinExchange::SpawnCharacterOnTargetPosition(const engine::Vec3& position) {
    const engine::BoundAccount* account = BoundAccount();
    if (!account) return;
    engine::World& world = player.GetWorld();
    GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world);
    if (!hub) return;
    // The record of the bound account, not an index the connection may not have set.
    const int index = hub->IndexOfAccount(account->accountId);
    // An unknown account gives index -1 and a null record, which the next test refuses.
    const std::shared_ptr<PlayerInfo> record = hub->ByIndex(index);
    // Both the death flag and the missing body are required, so a second request sent right after
    // a successful respawn ends here.
    if (!record || !record->deathData->death || LivingBody(*record)) {
        world.GetLog().Warning("CmdSpawnCharacterOnTargetPosition ignored: account " +
                               engine::Log::PeerText(account->accountId) + " is not dead");
        return;
    }
    const RevivalPoint point = ResolveRevivalPoint(*record, position);
    if (!point.allowed) {
        RefuseRespawn(*record, "asked for a point that is not its own or still cools down");
        return;
    }
    // Uses the position the client asked for, which lies within the tolerance of a point just
    // allowed.
    engine::GameObject* body = SpawnCharacterAt(position);
    if (!body) return;
    player.myIndexPlayersList = index;
    FillForSpawn(*record, *body, body->GetComponent<engine::NetworkIdentity>()->NetId(),
                 account->nickname);
    // The offers are used up. Until another panel is sent, only the authored spawn points can
    // match.
    panelPoints.clear();
    // The chosen bag cools down now, whether or not the client asks for it; the request that
    // follows begins the same countdown again.
    respawnBag = 0;
    // No bag means an authored spawn point, or a bag destroyed since the panel was sent.
    // respawnBag then stays 0 and a later cool-down request is dropped.
    if (point.bag)
        if (auto* info = point.bag->GetComponent<SleepingBagInfo>()) {
            info->StartCoolDown();
            respawnBag = point.bag->GetComponent<engine::NetworkIdentity>()->NetId();
        }

    SetUpCharacter(*body, record, index);
    AttachToCharacter();
    world.GetLog().Info("Spawn character for new client: " +
                        std::to_string(player.OwnerConnection()));
    // Sends the flag before it is cleared below, so the first respawn of a player who joined dead
    // can be told from later ones.
    player.SendTarget(&PlayerManager::TargetCheckPlayerCharacter1, record->playerCharacterId,
                      player.fullStart);
    player.fullStart = false;
}

// Keeps its own copy of what the panel offered, as ResolveRevivalPoint accepts a bag only if it
// was on the last panel. A null list leaves no offers, and null entries are skipped.
void JoinExchange::PanelSent(const SleepingBagList& points) {
    panelPoints.clear();
    if (points)
        for (const auto& point : *points)
            if (point) panelPoints.push_back(*point);
    // The remaining cool-down of a bag that is later destroyed is counted from this moment.
    panelSentAt = player.GetWorld().GetClock().Time();
}

void JoinExchange::RefuseRespawn(const PlayerInfo& record, const std::string& why) {
    engine::World& world = player.GetWorld();
    world.GetLog().Warning("CmdSpawnCharacterOnTargetPosition ignored: account " +
                           engine::Log::PeerText(record.accountId) + " " + why);
    // The phone closed its panel when it asked: without a new one the player would wait with
    // neither a panel nor a character.
    const double now = world.GetClock().Time();
    // Every refusal is logged, but a new panel goes out at most once per interval, so a burst of
    // bad requests doesn't cause a burst of panels.
    if (now - refusalPanelAt < kRefusalPanelInterval) return;
    refusalPanelAt = now;
    if (GameMultiplayerManager* hub = GameMultiplayerManager::Instance(world))
        hub->ReCalcSleepBags(player.OwnerConnection(), record);
}

// Tries the offered bags first, then the authored spawn points. The empty result means refused.
JoinExchange::RevivalPoint JoinExchange::ResolveRevivalPoint(const PlayerInfo& record,
                                                             const engine::Vec3& position) const {
    if (!engine::IsFinite(position)) return {};
    // A player comes back this far above the bag, so the raised place is compared with the
    // request.
    const engine::Vec3 raise(0, kBagRespawnHeight, 0);
    const double now = player.GetWorld().GetClock().Time();
    // An offer is tied to a live bag only through the record's own list, by network id. A bag that
    // has moved counts at its present position, not at the offered one.
    for (const SleepingBagInfoForClient& offered : panelPoints) {
        engine::GameObject* bag = nullptr;
        for (const auto& own : record.sleepingBagsHashList) {
            engine::GameObject* object = own.Get();
            if (object && !object->IsDestroying() && NetIdOf(*object) == offered._sbNetId) {
                bag = object;
                break;
            }
        }
        // A bag destroyed since the panel still stands for its old place.
        const engine::Vec3 at = (bag ? bag->GetTransform().Position() : offered.targetPos) + raise;
        if (!Near(at, position)) continue;
        const auto* info = bag ? bag->GetComponent<SleepingBagInfo>() : nullptr;
        // A live bag is asked for its present countdown, where less than 1 counts as over. A
        // destroyed one goes by the panel: sent at time 100 with 30 left, it is refused until 130
        // and allowed from then on.
        const bool cooling =
            bag ? info && info->coolDownTime >= 1
                : offered._isOnCoolDown && now < panelSentAt + offered._coolDownTime;
        // A cooling bag doesn't end the search, since another bag or a spawn point near the same
        // place may still allow it.
        if (!cooling) return {.allowed = true, .bag = bag};
    }
    // These need no offer and have no cool-down, so a player without bags can still come back.
    for (const engine::Vec3& point : player.playersSpawnPoints)
        if (Near(point, position)) return {.allowed = true};
    return {};
}

void JoinExchange::CallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) {
    // Only the bag the last respawn chose, once: a living player cools down none of its bags
    // at will, and no one else's.
    if (targetSBNetId == 0 || targetSBNetId != respawnBag || player.myIndexPlayersList < 0) return;
    // Cleared before the call, so a repeated request no longer matches. Zero stands for no bag,
    // which is why a request that names 0 is turned away above.
    respawnBag = 0;
    if (GameMultiplayerManager* hub = GameMultiplayerManager::Instance(player.GetWorld()))
        hub->CallStartCDonSleepingBag(player.myIndexPlayersList, targetSBNetId);
}

// Spawns the body as owned by this connection. player.character changes only on success, and
// AttachToCharacter relies on it.
engine::GameObject* JoinExchange::SpawnCharacterAt(const engine::Vec3& position) {
    const std::string& characterTemplate = player.characterTemplate;
    engine::GameObject* body = engine::NetworkServer::Of(player.GetWorld())
                                   .Spawn(characterTemplate, position, engine::Identity(),
                                          {.owner = player.OwnerConnection()});
    if (!body) {
        player.GetWorld().GetLog().Error("character template '" + characterTemplate +
                                         "' could not be spawned");
        return nullptr;
    }
    player.character = body;
    return body;
}

// Each component is optional and skipped when the template lacks it. The record must already hold
// its nickname and account id, as both are copied from it here.
void JoinExchange::SetUpCharacter(engine::GameObject& body,
                                  const std::shared_ptr<PlayerInfo>& record,
                                  std::int32_t index) const {
    if (auto* indicators = body.GetComponent<Indicators>()) {
        // The index must be set before the call below, which takes no argument to find the record
        // by.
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

// Without a character the player object stays where it is.
void JoinExchange::AttachToCharacter() {
    engine::GameObject* body = player.character.Get();
    if (!body) return;
    // The player object and its streaming volume move with the character.
    player.GetGameObject().SetParent(body, false);
    // Reset after the parenting, so the zero is relative to the body and the player sits exactly
    // on it.
    player.GetTransform().SetLocalPosition(engine::Vec3(0));
    player.GetTransform().SetLocalRotation(engine::Identity());
}

// The join on the owning client -----------------------------------------------------------------

void JoinExchange::CheckPlayerCharacter(std::uint32_t characterId, bool deathChecker,
                                        const std::string& lastCauseOfDeath) {
    // The message may arrive before the character exists on this client, so the id is handed to a
    // wait instead of being looked up at once.
    ClientLoadingSequence::On(player.GetGameObject())
        .WaitForCharacter(characterId, deathChecker, lastCauseOfDeath);
}

// Answers the server's request for a spawn. The nickname sent here doesn't name the character:
// SpawnCharacter takes that from the bound account.
void JoinExchange::IntermediateForSpawn() {
    const LoadingSceneManager* loading = LoadingSceneManager::Instance(player.GetWorld());
    player.SendSpawnCharacter(player.userId, loading ? loading->myNickName : std::string());
}

// The respawn's counterpart of CheckPlayerCharacter. firstSpawn is the server's fullStart from
// before it was cleared, and it is stored before the wait begins.
void JoinExchange::CheckPlayerCharacter1(std::uint32_t characterId, bool firstSpawn) {
    player.fellStart = firstSpawn;
    ClientLoadingSequence::On(player.GetGameObject()).WaitForCharacter1(characterId, firstSpawn);
}

}  // namespace game
