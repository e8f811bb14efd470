#pragma once

#include <functional>
#include <vector>

namespace game {

class InventoryManager;
struct SlotData;

// Server: the put rule of the storage box and the cabinet. The stack at `inventoryIndex` (a
// position in the inventory's slot list) goes into the container's slots in order: an empty slot
// takes all of it, a slot of the same item below its limit is topped up and the walk goes on with
// the rest. A stack emptied this way leaves through NullifySlotData1; a stack that keeps a rest
// is pushed to its owner. `tellViewers` runs for every container slot that changed. Answers
// whether anything moved; an empty or unknown stack, or a full container, changes nothing.
bool PutIntoContainer(InventoryManager& inventory, int inventoryIndex, std::vector<SlotData>& slots,
                      const std::function<void(const SlotData&)>& tellViewers);

}  // namespace game
