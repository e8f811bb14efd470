#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// The character's vitals. On the server it holds the player record index of the character's
// account and that record, the only place where health, hunger and thirst change; on the
// owner's phone the last values the server sent, the fill of the three bars and the play-time
// counter. The template leaves it switched off: the end of loading switches the owner's copy
// on, which asks for the values and starts the counter.
class Indicators : public engine::NetworkBehaviour {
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
    void ChangeHealthAmount(float changeValue);
    void ChangeFoodAmount(float changeValue);
    void ChangeWaterAmount(float changeValue);

    // Phone: the cause of death the death panel shows.
    void SetDeathInfo(const std::string& _causeOfDeath);

    void CmdGetMyIndicatorsValue();
    void TargetSendIndicatorsValue(float hp, float food, float water);

    std::int32_t myIndexInPlayersList = -1;
    std::shared_ptr<PlayerInfo> currentPlayerInfo;

    // Owner's phone: the last values received and the bars drawn from them (0 to 1). A bar of
    // hunger or thirst at 0 or below keeps its last fill.
    float healthAmount = MaxValue, foodAmount = MaxValue, waterAmount = MaxValue;
    float healthBar = 1, foodBar = 1, waterBar = 1;
    std::string causeOfDeathText;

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

    std::uint32_t characterNetId = 0;  // the network id the record was given for this body
    bool activated = false;
    std::string currentUser;  // owner's phone: the signed-in user at the first activation
};

}  // namespace game
