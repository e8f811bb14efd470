#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/SleepingBagOwner.hpp"

namespace game {

// A placed sleeping bag, a revival point of the player who placed it (server side).
class SleepingBagInfo : public engine::Component, public SleepingBagOwner {
public:
    static constexpr std::int32_t CoolDownSeconds = 120;

    // Server: the bag cools down for 120 s, one second at a time; a start while it cools
    // begins the countdown again.
    void StartCoolDown();

    std::string ownerRespawnFuncClientID;       // account id of the player who placed it
    std::int32_t targetPlayerOwnerInfoId = -1;  // that player's record index
    std::int32_t coolDownTime = 0;              // seconds until usable; 0 when usable

    std::int32_t OwnerRecordIndex() const override { return targetPlayerOwnerInfoId; }
    void SetOwner(const std::string& accountId, std::int32_t recordIndex) override {
        ownerRespawnFuncClientID = accountId;
        targetPlayerOwnerInfoId = recordIndex;
    }

private:
    engine::Routine CoolDown();

    engine::RoutineHandle coolDown;
};

}  // namespace game
