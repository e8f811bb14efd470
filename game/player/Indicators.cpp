/*
 * Carries a character's health, hunger and thirst from its PlayerInfo record on the server to the
 * owning client. The Change methods alter the record and send all three values to the owner, where
 * the target call stores them and Update turns them into bar fills. The owner asks for the values
 * once, when first enabled, and then reports play time to the backend periodically. Changing and
 * sending do nothing while currentPlayerInfo is null; TakeMeFromPlayerInfoList looks it up.
 */
#include "game/player/Indicators.hpp"

#include <algorithm>

#include "backend/client/BackendClient.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/core/PlayerRecords.hpp"

namespace game {

Indicators::Indicators() {
    // Once per character start.
    RegisterCommand("CmdGetMyIndicatorsValue", &Indicators::CmdGetMyIndicatorsValue,
                    engine::CallBudget::Calls(1, 4));
    RegisterTargetRpc("TargetSendIndicatorsValue", &Indicators::TargetSendIndicatorsValue);
    // The second revival route. Full health on request and a kill line from any client are not
    // offered.
    RegisterCommand("CmdCallStartCDonSleepingBag", &Indicators::CmdCallStartCDonSleepingBag,
                    engine::CallBudget::Calls(1, 2));
    RegisterCommand("CmdGetRevivalPoints", &Indicators::CmdGetRevivalPoints,
                    engine::CallBudget::Query(1));
    RegisterClientRpc("RpcNewKillInfo", &Indicators::RpcNewKillInfo);
    RegisterClientRpc("RpcSomeoneLive", &Indicators::RpcSomeoneLive);
    RegisterTargetRpc("TargetLIVE", &Indicators::TargetLIVE);
    RegisterTargetRpc("TargetGetRevivalPoints", &Indicators::TargetGetRevivalPoints);
}

void Indicators::TakeMeFromPlayerInfoList() {
    const PlayerRecords* records = PlayerRecords::Of(GetWorld());
    currentPlayerInfo = records ? records->ByIndex(myIndexInPlayersList) : nullptr;
    // Remembered so that OnDestroy can tell whether the record still carries this character's id.
    characterNetId = NetId();
}

void Indicators::OnEnable() {
    // The owner's first activation, once per character; other copies and the server never.
    if (!IsClient() || !IsOwned() || IsServer() || activated) return;
    // Without this flag, disabling and enabling the object would start a second PlayTimeCounter
    // and count the same time twice.
    activated = true;
    if (backend::BackendClient* backend = BackendAccess::Get(GetWorld()))
        if (const auto user = backend->CurrentUser()) currentUser = user->uid;
    SendCommand(&Indicators::CmdGetMyIndicatorsValue);
    StartRoutine(PlayTimeCounter());
}

engine::Routine Indicators::PlayTimeCounter() {
    for (;;) {
        // The wait comes first, so a period counts only once it has fully passed.
        co_await engine::WaitSeconds{PlayTimePeriod};
        UpdateTotalGameTime();
    }
}

void Indicators::UpdateTotalGameTime() {
    engine::Log& log = GetWorld().GetLog();
    backend::BackendClient* backend = BackendAccess::Get(GetWorld());
    // The user id is only tested for being empty; the request below carries neither an id nor an
    // amount.
    if (!backend || currentUser.empty()) return log.Error("No user is currently signed in.");
    // The backend reads and adds in one transaction, so two devices of one account both count.
    backend->Call("profile.addPlayTime", nlohmann::json::object(), engine::Ref<Indicators>(this),
                  [this](const backend::BackendResult<nlohmann::json>& result) {
                      engine::Log& log = GetWorld().GetLog();
                      if (!result.Ok())
                          return log.Error("Error updating totalGameTime: " +
                                           engine::Log::PeerText(result.error->message));
                      // A call can succeed and still report that there was no record to add to.
                      if (result.value.value("status", "") == "missing")
                          return log.Error("No data found for totalGameTime.");
                      log.Info("Total game time updated successfully.");
                  });
}

void Indicators::Update() {
    if (!IsClient() || !IsOwned()) return;
    if (foodAmount > 0) foodBar = foodAmount / MaxValue;
    if (waterAmount > 0) waterBar = waterAmount / MaxValue;
    healthBar = healthAmount / MaxValue;
}

void Indicators::SendIndicatorsValue() {
    if (!engine::RoleGuard::Server(GetWorld(), "void Indicators::SendIndicatorsValue()")) return;
    // A character without an owner's connection has nobody to send to.
    if (!currentPlayerInfo || OwnerConnection() == engine::kNoConnection) return;
    const PlayerInfo& record = *currentPlayerInfo;
    SendTarget(&Indicators::TargetSendIndicatorsValue, record.health, record.hunger, record.thirst);
}

// The member pointer picks which vital to change, so all three share one path. A gain stops at
// MaxValue; a loss is a negative changeValue.
void Indicators::Change(float PlayerInfo::*value, float changeValue) {
    if (!currentPlayerInfo) return;
    float& stored = (*currentPlayerInfo).*value;
    stored = std::min(stored + changeValue, MaxValue);
    SendIndicatorsValue();
}

void Indicators::ChangeHealthAmount(float changeValue) {
    Change(&PlayerInfo::health, changeValue);
}

void Indicators::ChangeFoodAmount(float changeValue) {
    Change(&PlayerInfo::hunger, changeValue);
}

void Indicators::ChangeWaterAmount(float changeValue) {
    Change(&PlayerInfo::thirst, changeValue);
}

void Indicators::SetDeathInfo(const std::string& _causeOfDeath) {
    causeOfDeathText = _causeOfDeath;
}

// Answers through the same target call that follows each change.
void Indicators::CmdGetMyIndicatorsValue() {
    SendIndicatorsValue();
}

void Indicators::TargetSendIndicatorsValue(float hp, float food, float water) {
    healthAmount = hp;
    foodAmount = food;
    waterAmount = water;
}

void Indicators::OnDestroy() {
    // A record never names a body that is gone, so a lookup by character id finds no stale
    // record after a death or a removal.
    if (!currentPlayerInfo) return;
    PlayerInfo& record = *currentPlayerInfo;
    // Each field is cleared only if it still names this character, so a record already handed to a
    // new body keeps its new values.
    if (record.playerCharacterObject.Target() == &GetGameObject())
        record.playerCharacterObject = {};
    if (characterNetId != 0 && record.playerCharacterId == characterNetId)
        record.playerCharacterId = 0;
}

}  // namespace game
