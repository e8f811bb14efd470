/*
 * Turns a click on a filled cell into a take request; without an item, opener or position it sends
 * nothing.
 */
#include "game/containers/StorageSlot.hpp"

#include "game/containers/CellPosition.hpp"
#include "game/containers/StorageOpener.hpp"

namespace game {

void StorageSlot::OnClick() {
    StorageOpener* opener = storageOpener.Get();
    if (!item || !opener) return;
    if (const int at = CellPosition(opener->itemsInCabinet, *this); at >= 0)
        opener->IntermediaryTakeLootFromCabinet(at);
}

}  // namespace game
