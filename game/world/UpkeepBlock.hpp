#pragma once

namespace game {

// What the half-hourly pass needs of a placed block (the block record implements it).
class UpkeepBlock {
public:
    virtual ~UpkeepBlock() = default;
    virtual int BuildingLevel() const = 0;  // 1 wood, 2 stone, 3 metal
    virtual bool IsPrivated() const = 0;    // lies in a cabinet area
    virtual void TakeDamage(float damage) = 0;
};

}  // namespace game
