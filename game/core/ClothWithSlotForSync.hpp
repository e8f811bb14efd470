#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace game {

// One worn piece of clothing and the equipment slot it is worn in.
struct ClothWithSlotForSync {
    std::int32_t itemId = 0;
    std::int32_t slotIndex = 0;
};

using ClothList = std::optional<std::vector<std::shared_ptr<ClothWithSlotForSync>>>;

}  // namespace game
