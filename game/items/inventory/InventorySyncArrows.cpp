// The arrows a bow's accepted paths owe: settled by the bow shot's end, else charged later.
#include "engine/core/World.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"

namespace game {

int InventorySync::FreeArrows(const Inventory_Script& bow) const {
    const InventoryManager* inventory = inventoryManager.Get();
    if (!inventory || !bow.ammoResource) return 0;
    int held = 0;
    for (const auto& ref : inventory->slots)
        if (const InventorySlot* slot = ref.Get(); slot && slot->Item() == bow.ammoResource)
            held += slot->amount;
    return held - arrowPaths.Owed();
}

void InventorySync::OpenArrowPath(ArrowPaths::Path path) {
    // Add may answer arrows that are now due, and they are charged before the new path's timer
    // starts.
    ChargeArrows(arrowPaths.Add(std::move(path)));
    StartRoutine(CloseArrowPaths());
}

engine::Routine InventorySync::CloseArrowPaths() {
    co_await engine::WaitSeconds{ArrowPaths::OpenSeconds};
    // Each opened path starts its own routine, and the current clock time is handed to Close to
    // settle what is due.
    ChargeArrows(arrowPaths.Close(GetWorld().GetClock().Time()));
}

void InventorySync::ChargeArrows(const ArrowPaths::Owing& owed) {
    // Each entry costs one arrow, so a bow listed twice pays two.
    for (const Inventory_Script* bow : owed)
        if (bow && bow->ammoResource) DeductionOfSlot(bow->ammoResource->itemName, 1);
}

}  // namespace game
