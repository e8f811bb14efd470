#pragma once

#include <functional>

namespace game {

class UpkeepBlock;

// What the half-hourly pass needs of a cabinet's privilege area (the cabinet implements it).
class UpkeepCabinet {
public:
    virtual ~UpkeepCabinet() = default;
    // True when the cabinet holds enough of the material for this period's charge.
    virtual bool ScarcityCheckWood() = 0;
    virtual bool ScarcityCheckStone() = 0;
    virtual bool ScarcityCheckMetal() = 0;
    // The rest of the period after the three checks, in one walk over the claimed blocks: when
    // `writeOff`, the period's charge from the storage and the repair of the blocks; `visit`
    // (when set) sees each claimed block after its repair.
    virtual void SettlePeriod(bool writeOff, const std::function<void(UpkeepBlock&)>& visit) = 0;
};

}  // namespace game
