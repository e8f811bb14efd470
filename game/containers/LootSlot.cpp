#include "game/containers/LootSlot.hpp"

#include "game/containers/MainOpener.hpp"

namespace game {

void LootSlot::NullifyLootSlot() {
    item = nullptr;
    amount = 0;
    durability = -1;
    ammo = -1;
    activeSkinName.clear();
    itemAmountText.clear();
    itemAmmoText.clear();
    slotIcon.clear();
    iconAlpha = 0;
}

void LootSlot::SetIcon(const std::string& sprite) {
    slotIcon = sprite;
    iconAlpha = 1;
}

void LootSlot::OnClick() {
    // The recycler's and research table's takes come with those stations.
    if (!item || isRecyclerSlot || isRTSlot) return;
    if (MainOpener* opener = mainOpener.Get()) opener->TryToTakeLoot(slotIndex);
}

}  // namespace game
