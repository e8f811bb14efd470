#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MainOpener;
struct Inventory_Script;

// One cell of the loot bag window (also of the recycler and research table windows). Its
// children are the icon, the amount text, the ammunition text and the durability bar; a tap on
// its button calls OnClick.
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

    engine::Ref<engine::Image> slotIcon, durabilityImage;
    engine::Ref<engine::Text> itemAmountText, itemAmmoText;

    // Item none, amount 0, no durability, ammo or skin, empty texts, transparent icon.
    void NullifyLootSlot();
    // White icon with that picture.
    void SetIcon(const std::string& sprite);
    // The cell shows `held`: amount (empty for an item that does not stack), ammunition
    // "{ammo}/{capacity}" (empty at -1) and the durability bar.
    void Show(const Inventory_Script& held);
    // A tap: a cell that holds an item asks its station for it.
    void OnClick();

protected:
    void Awake() override;

private:
    void FindParts();
};

}  // namespace game
