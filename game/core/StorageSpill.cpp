/*
 * Moves a storage's contents towards a loot bag: copies the occupied slots and hands them to the
 * world's installed StorageSpill, or logs a warning when there is none. The source slots are left
 * unchanged.
 */
#include "game/core/StorageSpill.hpp"

#include <string>

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

namespace game {

void StorageSpill::SpillSlots(engine::World& world, const engine::Transform& pose,
                              const std::vector<SlotData>& slots, std::string_view what) {
    std::vector<SlotData> entries;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotData& slot = slots[i];
        if (slot.itemId == -1 || slot.amount == 0) continue;
        SlotData copy = slot;
        // The position in `slots` replaces whatever index the source held: stacks at 0 and 3 keep
        // 0 and 3.
        copy.slotIndex = static_cast<std::int32_t>(i);
        entries.push_back(std::move(copy));
    }
    // A bag that would hold nothing is never made.
    if (entries.empty()) return;
    if (StorageSpill* spill = Of(world))
        spill->SpillIntoLootBag(pose.Position(), pose.Rotation(), std::move(entries));
    else
        world.GetLog().Warning(std::string(what) +
                               " contents lost: no loot bag maker in this world");
}

}  // namespace game
