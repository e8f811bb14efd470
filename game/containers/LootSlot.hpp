#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MainOpener;
struct Inventory_Script;

// One cell of the loot bag window (also of the recycler and research table windows). Its
// display parts are kept as plain state for the screen to draw.
class LootSlot : public engine::Component {
public:
    bool isRecyclerSlot = false;
    bool isRTSlot = false;
    const Inventory_Script* item = nullptr;
    int amount = 0;
    int durability = -1;
    int ammo = -1;
    std::string activeSkinName;
    int slotIndex = -1;
    engine::Ref<MainOpener> mainOpener;

    std::string slotIcon;  // asset key of the icon's picture; "" = none
    float iconAlpha = 0;   // 0 transparent, 1 white
    float durabilityFill = 0;
    std::string itemAmountText;
    std::string itemAmmoText;

    // Item none, amount 0, no durability, ammo or skin, empty texts, transparent icon.
    void NullifyLootSlot();
    // White icon with that picture.
    void SetIcon(const std::string& sprite);
    // A tap: a loot bag cell that holds an item asks for it.
    void OnClick();
};

}  // namespace game
