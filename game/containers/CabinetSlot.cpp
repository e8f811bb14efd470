/*
 * Turns a tap on a filled cell into a take request, with the cell's position in the opener's list
 * as the slot.
 */
#include "game/containers/CabinetSlot.hpp"

#include "game/containers/CabinetOpener.hpp"
#include "game/containers/CellPosition.hpp"

namespace game {

void CabinetSlot::OnClick() {
    CabinetOpener* opener = cabinetOpener.Get();
    if (!item || !opener) return;
    if (const int at = CellPosition(opener->itemsInCabinet, *this); at >= 0)
        opener->IntermediaryTakeLootFromCabinet(at);
}

}  // namespace game
