#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// One revival point offered to a dead player.
struct SleepingBagInfoForClient {
    engine::Vec3 targetPos{0};
    bool _isOnCoolDown = false;
    std::int32_t _coolDownTime = 0;  // seconds left; never negative
    std::uint32_t _sbNetId = 0;
};

using SleepingBagList = std::optional<std::vector<std::shared_ptr<SleepingBagInfoForClient>>>;

}  // namespace game
