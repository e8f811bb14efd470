#pragma once

#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/InterfaceSlot.hpp"
#include "game/core/SlotData.hpp"

namespace game {

// Where a destroyed container's contents go: the loot-bag code makes a bag at the pose with
// these entries and spawns it. The building code calls it only with at least one entry.
class StorageSpill : public InterfaceSlot<StorageSpill> {
public:
    virtual ~StorageSpill() = default;
    virtual void SpillIntoLootBag(const engine::Vec3& position, const engine::Quat& rotation,
                                  std::vector<SlotData> entries) = 0;
};

}  // namespace game
