#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

namespace game {

// What a shop card or a repair bench skin button stands for: the skin, the item it fits and its
// price in donation coins.
class CardDetails : public engine::Component {
public:
    std::string skinName;
    std::int32_t itemId = 0;
    std::int32_t price = 0;
};

}  // namespace game
