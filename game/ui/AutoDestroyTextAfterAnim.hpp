#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A floating text that removes its own object when its animation ends: the animation's last
// event is "QQQQQQQQQQQQQ".
class AutoDestroyTextAfterAnim : public engine::Component {
public:
    void QQQQQQQQQQQQQ();

protected:
    void Awake() override;
};

}  // namespace game
