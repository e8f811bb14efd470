/*
 * Acts as a world's multiplayer hub, holding the player records, the shared templates and the list
 * of enemy name tags. Awake claims the per-world instance, installs the hub behind several service
 * interfaces and registers what a disconnecting character must release. Records are looked up by
 * account, index or character id, and a lookup that finds no record gives null. For a death,
 * ReCalcSleepBags on the server sends the revival points and the cause, and
 * TargetOpenNewDeathPanel on the client builds the panel from them.
 */
#include "game/connection/GameMultiplayerManager.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/SceneName.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "game/player/RevivalPoints.hpp"
#include "game/ui/DeathPanelScript.hpp"
#include "game/ui/EnemyNameTag.hpp"

namespace game {

GameMultiplayerManager::GameMultiplayerManager() {
    // SendTarget names the call by its member pointer, so the method has to be registered here
    // before it can be sent.
    RegisterTargetRpc("TargetOpenNewDeathPanel", &GameMultiplayerManager::TargetOpenNewDeathPanel);
    RegisterClientRpc("RpcGlobalSendNewMessage", &GameMultiplayerManager::RpcGlobalSendNewMessage);
}

GameMultiplayerManager* GameMultiplayerManager::Instance(engine::World& world) {
    return engine::LastWoken<GameMultiplayerManager>::Instance(world);
}

void GameMultiplayerManager::Configure(const engine::FieldReader& fields) {
    fields.Read("graveTemplate", graveTemplate);
    fields.Read("lootTemplate", lootTemplate);
    fields.Read("homeMadeGrenadeTemplate", homeMadeGrenadeTemplate);
    fields.Read("satchelTemplate", satchelTemplate);
    fields.Read("arrowTemplate", arrowTemplate);
    fields.Read("bulletTemplate", bulletTemplate);
    fields.Read("bulletImpactTemplate", bulletImpactTemplate);
    fields.Read("deathPanelTemplate", deathPanelTemplate);
}

void GameMultiplayerManager::Awake() {
    // The newest hub to wake becomes the one Instance returns, so after a scene is loaded again
    // lookups reach the new hub.
    engine::LastWoken<GameMultiplayerManager>::Claim(*this);
    PlayerRecords::Install(*this, *this);
    DeathHub::Install(*this, *this);
    // A leaving player holds no furnace lock and views no station any more.
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::Furnace,
        [](engine::GameObject& character) {
            // The handler captures nothing and works only from the character passed in, so it does
            // not depend on this hub staying alive. A character without the opener has nothing to
            // release.
            if (auto* opener = character.GetComponent<MainOpener>()) opener->ReleaseFurnace();
        });
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::Recycler,
        [](engine::GameObject& character) {
            if (auto* opener = character.GetComponent<MainOpener>()) opener->ReleaseRecycler();
        });
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::ResearchTable,
        [](engine::GameObject& character) {
            if (auto* opener = character.GetComponent<MainOpener>()) opener->ReleaseResearchTable();
        });
    // A leaving player is no longer a viewer of the loot bag it had open.
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::LootBag,
        [](engine::GameObject& character) {
            if (auto* opener = character.GetComponent<MainOpener>()) opener->ReleaseLoot();
        });
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::Cabinet,
        [](engine::GameObject& character) {
            if (auto* opener = character.GetComponent<CabinetOpener>()) opener->SRCloseCabinet();
        });
    MyNetworkManager::SetDisconnectRelease(
        GetWorld(), MyNetworkManager::DisconnectRelease::Storage,
        [](engine::GameObject& character) {
            if (auto* opener = character.GetComponent<StorageOpener>()) opener->SRCloseStorage();
        });
    TeamOperations::Install(*this, *this);
    ChatRelay::Install(*this, *this);
    ThrowSpawns::Install(*this, *this);
    EnemyNameTag::Registry& tags = EnemyNameTag::RegistryOf(GetWorld());
    // The callbacks sit in the world's registry and may outlive the hub, so they hold a reference
    // that they test first.
    engine::Ref<GameMultiplayerManager> self(this);
    tags.added = [self](EnemyNameTag& tag) {
        if (!self) return;
        auto& list = self->activeEnemyNameTags;
        // A tag reported twice is listed once.
        if (std::find(list.begin(), list.end(), &tag) == list.end()) list.emplace_back(&tag);
    };
    tags.removed = [self](EnemyNameTag& tag) {
        if (!self) return;
        // Entries whose tag has already gone are swept out together with the one being removed.
        std::erase_if(self->activeEnemyNameTags, [&](const engine::Ref<EnemyNameTag>& entry) {
            return !entry || entry == &tag;
        });
    };
}

void GameMultiplayerManager::OnDestroy() {
    // A newer hub (a scene loaded again) has taken the registry over already.
    if (engine::LastWoken<GameMultiplayerManager>::Holds(GetWorld(), *this))
        EnemyNameTag::RegistryOf(GetWorld()) = {};
}

void GameMultiplayerManager::StartMap1() {
    StartRoutine(LoadAndOpenGameScene());
}

engine::Routine GameMultiplayerManager::LoadAndOpenGameScene() {
    // An unknown scene is logged by the loader and loads nothing.
    std::shared_ptr<engine::SceneLoad> load =
        engine::SceneLoader::Of(GetWorld()).LoadScene(SceneNameText(SceneName::Map1));
    if (!load) co_return;
    // The lambda shares ownership of the load, so it stays valid while the routine is suspended.
    engine::WaitUntil loaded{[load] { return load->isDone; }};
    co_await loaded;
}

int GameMultiplayerManager::IndexOfAccount(std::string_view accountId) const {
    // The first match wins. With three records, an account held by the last gives 2 and an unknown
    // one gives -1.
    for (std::size_t i = 0; i < playersInfoList.size(); ++i)
        if (playersInfoList[i]->accountId == accountId) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<PlayerInfo> GameMultiplayerManager::ByAccountId(std::string_view accountId) const {
    // An unknown account passes -1 on, which ByIndex turns into null.
    return ByIndex(IndexOfAccount(accountId));
}

std::shared_ptr<PlayerInfo> GameMultiplayerManager::ByIndex(int index) const {
    // With three records, 0 to 2 are valid, while 3 and -1 give null.
    if (index < 0 || index >= static_cast<int>(playersInfoList.size())) return nullptr;
    return playersInfoList[index];
}

std::shared_ptr<PlayerInfo> GameMultiplayerManager::ByCharacterId(std::uint32_t characterId) const {
    // 0 is no object: a record without a character never matches.
    if (characterId == 0) return nullptr;
    for (const auto& record : playersInfoList)
        if (record->playerCharacterId == characterId) return record;
    return nullptr;
}

void GameMultiplayerManager::ReCalcSleepBags(engine::ConnectionId connection,
                                             const PlayerInfo& targetPI) {
    if (!engine::RoleGuard::Server(
            GetWorld(),
            "void GameMultiplayerManager::ReCalcSleepBags(ConnectionId, const PlayerInfo&)"))
        return;
    // The points are worked out once, so the list given to the player and the list sent to the
    // panel are the same.
    const SleepingBagList points = RevivalPoints::Of(targetPI.sleepingBagsHashList);
    // The respawn that answers the panel may choose only among these points.
    for (PlayerManager* player : PlayerRegistry::GetPlayers(GetWorld()))
        if (player->OwnerConnection() == connection) player->DeathPanelSent(points);
    // The offer reaches the player object before the panel goes out, so an answer finds it in
    // place. The record's deathData must already be set at this point.
    SendTarget(connection, &GameMultiplayerManager::TargetOpenNewDeathPanel, points,
               targetPI.deathData->causeOfDeath);
}

void GameMultiplayerManager::CallStartCDonSleepingBag(int playerIndex,
                                                      std::uint32_t targetSBNetId) {
    if (!engine::RoleGuard::Server(
            GetWorld(), "void GameMultiplayerManager::CallStartCDonSleepingBag(int, uint32_t)"))
        return;
    // An index that fits no record is ignored.
    const std::shared_ptr<PlayerInfo> record = ByIndex(playerIndex);
    if (!record) return;
    // The cooldown is started on the record's own list, which is the one ReCalcSleepBags reads for
    // the next panel.
    RevivalPoints::StartCoolDown(record->sleepingBagsHashList, targetSBNetId);
}

void GameMultiplayerManager::TargetOpenNewDeathPanel(const SleepingBagList& _sleepingBagInfosNet,
                                                     const engine::NetText& causeOfDeath) {
    engine::World& world = GetWorld();
    engine::GameObject* panel = engine::Assets::Of(world).Instantiate(deathPanelTemplate);
    // If the template yields no panel, or one without a DeathPanelScript, the filling is skipped
    // but the loading panel below is still closed.
    if (auto* script = panel ? panel->GetComponent<DeathPanelScript>() : nullptr) {
        script->GetRevivalPoints(_sleepingBagInfosNet, causeOfDeath);
        // Other players' managers may exist on this client too; only an owned one is given to the
        // panel.
        for (PlayerManager* player : world.FindObjectsOfType<PlayerManager>())
            if (player->IsOwned()) script->playerManager = player;
    }
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world))
        loading->CloseLoadingPanel();
}

}  // namespace game
