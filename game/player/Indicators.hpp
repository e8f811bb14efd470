#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/CharacterVitals.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/core/SleepingBagInfoForClient.hpp"
#include "game/player/ObjAndIcon.hpp"

namespace engine {
class Toggle;
}

namespace game {

// The character's vitals. On the server it holds the player record index of the character's
// account and that record, the only place where health, hunger and thirst change; on the
// owner's phone the last values the server sent, the fill of the three bars and the play-time
// counter. The template leaves it switched off: the end of loading switches the owner's copy
// on, which asks for the values and starts the counter.
// It also carries a second revival route (a death panel of its own, its revival points and the
// steps that switch a revived character back on) that no template binds: the live death flow
// is the hub's death panel with the player object's respawn commands.
class Indicators : public engine::NetworkBehaviour, public CharacterVitals {
public:
    static constexpr float MaxValue = 100;

    Indicators();

    // Server: `currentPlayerInfo` = the hub's record at `myIndexInPlayersList` (none when the
    // index names no record).
    void TakeMeFromPlayerInfoList();
    // Server: the record's three values to the owner (nothing without an owner connection).
    void SendIndicatorsValue();
    // Server: adds to the record's value, at most 100 and without a lower bound, then sends the
    // three values to the owner.
    void ChangeHealthAmount(float changeValue) override;
    void ChangeFoodAmount(float changeValue) override;
    void ChangeWaterAmount(float changeValue) override;

    // Phone: the cause of death the death panel shows.
    void SetDeathInfo(const std::string& _causeOfDeath);

    void CmdGetMyIndicatorsValue();
    void TargetSendIndicatorsValue(float hp, float food, float water);

    // Second revival route. Phone: the respawn button of the character's own death panel. The
    // respawn goes through the phone's player object, so the server's respawn checks apply (a
    // dead record, one of its own revival points); the phone moves nothing itself.
    void RespawnPlayer();
    void ClearMapIcons();
    // Phone: the owner's copy runs the revival steps; another copy is put back 300 below and
    // switched on.
    void LiveMethod();
    // Server: every copy runs LiveMethod.
    void IntermediaryLive();
    void RpcSomeoneLive();
    void TargetLIVE();
    // Server: the revival points of the route's own bag set, to the owner.
    void CmdGetRevivalPoints();
    void TargetGetRevivalPoints(const SleepingBagList& _sleepingBagInfosNet);
    // Server: a bag of the route's own set starts its cool-down.
    void CmdCallStartCDonSleepingBag(std::uint32_t targetSBNetId);
    // Phone: a line in this character's kill feed.
    void RpcNewKillInfo(std::string killInfo);

    std::int32_t myIndexInPlayersList = -1;
    std::shared_ptr<PlayerInfo> currentPlayerInfo;

    // Owner's phone: the last values received and the bars drawn from them (0 to 1). A bar of
    // hunger or thirst at 0 or below keeps its last fill.
    float healthAmount = MaxValue, foodAmount = MaxValue, waterAmount = MaxValue;
    float healthBar = 1, foodBar = 1, waterBar = 1;
    std::string causeOfDeathText;

    // Second revival route: its panel and map, its points and what its revival switches back
    // on.
    engine::Ref<engine::GameObject> deathPanel, respawnButton, mapObject, togglesForRespawnParent;
    engine::Ref<engine::Toggle> toggleOnRandomPoint;
    std::string sleepingBagMapIconTemplate, bagToggleTemplate;
    std::vector<engine::Vec3> vectorList;
    std::vector<ObjAndIcon> activeSleepingBagsList;
    std::vector<engine::Ref<engine::GameObject>> sleepingBagsHashList;
    engine::Ref<engine::Component> itemPickupManager, mobileCharacterController,
        characterController, storageOpener, cabinetOpener, fullMapMarker;
    std::vector<engine::Ref<engine::GameObject>> listToOn;
    float minX = 400, maxX = 7600, minY = 0, maxY = 6400;

    // Owner's phone: seconds between two play-time updates; each adds PlayTimeMinutes.
    static constexpr double PlayTimePeriod = 300;
    // One play-time update: the backend adds the minutes to the signed-in user's
    // "totalGameTime" in one step.
    void UpdateTotalGameTime();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Change(float PlayerInfo::*value, float changeValue);

    engine::Routine PlayTimeCounter();
    engine::Routine RevivalSteps();
    void AddRevivalPoint(const SleepingBagInfoForClient& point);

    std::uint32_t characterNetId = 0;  // the network id the record was given for this body
    bool activated = false;
    std::string currentUser;  // owner's phone: the signed-in user at the first activation
};

}  // namespace game
