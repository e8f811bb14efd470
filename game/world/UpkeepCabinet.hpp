#pragma once

#include <vector>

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
    virtual void CallResourceWriteOff() = 0;
    virtual std::vector<UpkeepBlock*> BlocksInSphere() = 0;  // the claimed blocks
};

}  // namespace game
