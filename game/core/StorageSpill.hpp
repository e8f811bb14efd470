#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/core/InterfaceSlot.hpp"
#include "game/core/SlotData.hpp"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

// Where a destroyed container's contents go: the loot-bag code makes a bag at the pose with
// these entries and spawns it. The building code calls it only with at least one entry.
class StorageSpill : public InterfaceSlot<StorageSpill> {
public:
    virtual ~StorageSpill() = default;
    virtual void SpillIntoLootBag(const engine::Vec3& position, const engine::Quat& rotation,
                                  std::vector<SlotData> entries) = 0;

    // Server: the container's filled slots, each with its place, go into a bag at `pose`; an
    // empty container makes none. `what` names the container in the warning of a world
    // without a bag maker.
    static void SpillSlots(engine::World& world, const engine::Transform& pose,
                           const std::vector<SlotData>& slots, std::string_view what);
};

}  // namespace game
