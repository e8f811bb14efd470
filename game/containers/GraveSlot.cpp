#include "game/containers/GraveSlot.hpp"

#include <algorithm>

#include "game/containers/GraveOpener.hpp"

namespace game {

void GraveSlot::Empty() {
    item = nullptr;
    amount = 0;
    slotText.clear();
    slotIcon.clear();
    iconAlpha = 0;
}

void GraveSlot::OnClick() {
    GraveOpener* opener = graveOpener.Get();
    if (!item || !opener) return;
    const auto& cells = opener->graveSlots;
    const auto at = std::ranges::find_if(
        cells, [this](const engine::Ref<GraveSlot>& cell) { return cell.Get() == this; });
    if (at != cells.end())
        opener->IntermediaryTakeLootFromGrave(static_cast<int>(at - cells.begin()));
}

}  // namespace game
