/*
 * Turns a tap on a filled grave cell into a take request that names the grave slot by the cell's
 * position in the opener's list.
 */
#include "game/containers/GraveSlot.hpp"

#include "game/containers/CellPosition.hpp"
#include "game/containers/GraveOpener.hpp"

namespace game {

void GraveSlot::OnClick() {
    GraveOpener* opener = graveOpener.Get();
    if (!item || !opener) return;
    if (const int at = CellPosition(opener->graveSlots, *this); at >= 0)
        opener->IntermediaryTakeLootFromGrave(at);
}

}  // namespace game
