#pragma once

namespace game {

// The satchel charge's placement preview on the owner's character, which the hot bar switches
// with the held item. The preview sits above the hot bar, so the hot bar finds it on the
// character through this.
class ExplosivePlacementSwitch {
public:
    virtual ~ExplosivePlacementSwitch() = default;
    virtual void SetExplosivePlacementEnabled(bool on) = 0;
};

}  // namespace game
