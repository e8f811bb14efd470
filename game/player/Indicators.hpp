#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/PlayerInfo.hpp"

namespace game {

// The character's vitals. On the server it holds the player record index of the character's
// account and that record, the only place where health, hunger and thirst change; on the
// owner's phone the last values the server sent and the fill of the three bars.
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

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Change(float PlayerInfo::*value, float changeValue);

    std::uint32_t characterNetId = 0;  // the network id the record was given for this body
    bool askedForValues = false;
};

}  // namespace game
