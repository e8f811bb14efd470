#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

namespace game {

// The owning client's respawn commands, for the death panel: the phone's own player object sends
// them.
class RespawnCommands {
public:
    virtual ~RespawnCommands() = default;
    virtual void SendSpawnCharacterOnTargetPosition(const std::string& ownerNickName,
                                                    const engine::Vec3& position) = 0;
    virtual void SendCallStartCoolDownSleepingBag(std::uint32_t targetSBNetId) = 0;
};

}  // namespace game
