#include "game/items/inventory/ItemInHandSync.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/TeamInfo.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

ItemInHandSync::ItemInHandSync() {
    // One per hot-bar tap, and each goes on to every client.
    RegisterCommand("CmdSyncItemInHand", &ItemInHandSync::CmdSyncItemInHand,
                    engine::CallBudget::Calls(4, 8));
    RegisterClientRpc("RpcSyncItemInHand", &ItemInHandSync::RpcSyncItemInHand);
    // One per character that comes into view, many at once on a join; each target is answered
    // once a second (CmdRequestCheckEnemyInfo), so a query budget, which keeps only the latest
    // request, would lose targets.
    RegisterCommand("CmdRequestCheckEnemyInfo", &ItemInHandSync::CmdRequestCheckEnemyInfo,
                    engine::CallBudget::Calls(20, 64));
    RegisterTargetRpc("TargetSyncItemInHand", &ItemInHandSync::TargetSyncItemInHand);
    RegisterTargetRpc("TargetSyncNick", &ItemInHandSync::TargetSyncNick);
}

void ItemInHandSync::Awake() {
    quickslotInventory = GetGameObject().GetComponent<QuickslotInventory>();
}

void ItemInHandSync::Start() {
    // An observer's copy of another character asks for what it holds once the observer's own
    // character exists.
    if (IsClient() && !IsOwned() && !IsServer()) StartRoutine(RequestWhenCharacterExists());
}

engine::Routine ItemInHandSync::RequestWhenCharacterExists() {
    engine::World& world = GetWorld();
    engine::WaitUntil local{[&world] {
        const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(world);
        return chunks && chunks->character.Get();
    }};
    co_await local;
    engine::GameObject* own = FarhollowChunkSystem::Instance(world)->character.Get();
    if (ItemInHandSync* ownSync = own ? own->GetComponent<ItemInHandSync>() : nullptr)
        ownSync->SendCommand(&ItemInHandSync::CmdRequestCheckEnemyInfo, NetId());
}

void ItemInHandSync::SendActive(int indexToActive) {
    if (IsClient() && IsOwned()) SendCommand(&ItemInHandSync::CmdSyncItemInHand, indexToActive);
}

bool ItemInHandSync::Allows(std::int32_t indexToActive) const {
    if (indexToActive == -1) return true;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model = hotBar ? hotBar->HandModel(indexToActive) : nullptr;
    if (!model) return false;
    const std::string& name = model->Name();
    return name == QuickslotInventory::FistName || name == QuickslotInventory::BuildingPlanName ||
           hotBar->HotBarHoldsModel(name);
}

void ItemInHandSync::CmdSyncItemInHand(std::int32_t indexToActive) {
    if (!Allows(indexToActive)) {
        GetWorld().GetLog().Warning("CmdSyncItemInHand refused: model " +
                                    std::to_string(indexToActive) + " is not on the hot bar");
        return;
    }
    if (QuickslotInventory* hotBar = quickslotInventory.Get()) hotBar->ShowRelayed(indexToActive);
    SendRpc(&ItemInHandSync::RpcSyncItemInHand, indexToActive);
}

void ItemInHandSync::RpcSyncItemInHand(std::int32_t indexToActive) {
    QuickslotInventory* hotBar = quickslotInventory.Get();
    if (!hotBar) return;
    // The owner's hand follows its own selection, which may be newer than this echo.
    if (IsOwned())
        hotBar->ShowOnly(indexToActive);
    else
        hotBar->ShowRelayed(indexToActive);
}

void ItemInHandSync::CmdRequestCheckEnemyInfo(std::uint32_t targetNetId) {
    engine::NetworkIdentity* target = engine::NetworkServer::Of(GetWorld()).Find(targetNetId);
    ItemInHandSync* targetSync =
        target ? target->GetGameObject().GetComponent<ItemInHandSync>() : nullptr;
    if (!targetSync || targetSync == this) return;  // only another character is asked about
    // Each answer is one message: once a second per target is plenty for a copy that asks
    // when it starts.
    const double now = GetWorld().GetClock().Time();
    std::erase_if(answeredAt, [now](const auto& entry) { return now - entry.second >= 1; });
    if (!answeredAt.emplace(targetNetId, now).second) return;
    targetSync->Intermediary1(OwnerConnection());
    const ClientInfo* asker = GetGameObject().GetComponent<ClientInfo>();
    const ClientInfo* asked = target->GetGameObject().GetComponent<ClientInfo>();
    if (!asker || !asked || !asked->playerInfo) return;
    const std::shared_ptr<TeamInfo> team =
        asker->playerInfo ? asker->playerInfo->activeTeam.lock() : nullptr;
    const bool tm = team && team == asked->playerInfo->activeTeam.lock();
    // The record's nickname is the one the controller's forServerCurrentModelClientNickname
    // was given at the spawn.
    targetSync->SyncNick(OwnerConnection(), asked->playerInfo->nickName, tm);
}

void ItemInHandSync::SyncNick(engine::ConnectionId connection, const std::string& NickName,
                              bool tm) {
    SendTarget(connection, &ItemInHandSync::TargetSyncNick, NickName, tm);
}

void ItemInHandSync::Intermediary1(engine::ConnectionId connection) {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    if (!hotBar) return;
    for (int i = 0; i < hotBar->HandModelCount(); ++i)
        if (hotBar->HandModel(i)->ActiveSelf()) {
            SendTarget(connection, &ItemInHandSync::TargetSyncItemInHand, i);
            return;
        }
}

void ItemInHandSync::TargetSyncItemInHand(std::int32_t indexToActive) {
    RpcSyncItemInHand(indexToActive);
}

void ItemInHandSync::TargetSyncNick(const std::string& NickName, bool tm) {
    engine::Log& log = GetWorld().GetLog();
    log.Info("1111");
    if (LocalCharacterExists()) return InstantiateEnemyName(NickName, tm);
    log.Info("2222");
    StartRoutine(NameTagWhenCharacterExists(NickName, tm));
}

bool ItemInHandSync::LocalCharacterExists() const {
    const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    return chunks && chunks->character.Get();
}

engine::Routine ItemInHandSync::NameTagWhenCharacterExists(std::string NickName, bool tm) {
    engine::Log& log = GetWorld().GetLog();
    engine::WaitUntil local{[this, &log] {
        if (LocalCharacterExists()) return true;
        log.Info("3333");
        return false;
    }};
    co_await local;
    InstantiateEnemyName(NickName, tm);
}

void ItemInHandSync::InstantiateEnemyName(const std::string& NickName, bool tm) {
    GetWorld().GetLog().Info("PerformSyncNick");
    enemyName = EnemyName{NickName, tm};
}

}  // namespace game
