#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/Color.hpp"
#include "game/items/ClothType.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryManager;
class MoveAndDropItem;
struct Inventory_Script;

// One slot of a player's inventory, on the server's copy of the character and on the owner's
// phone alike. The phone's widgets are kept as plain state here (picture, texts, bar fill) for
// the inventory screen to draw.
class InventorySlot : public engine::Component {
public:
    int amount = 0;
    int durability = -1;  // -1 = none
    int ammo = -1;        // -1 = none
    std::string activeSkinName;
    bool isEmpty = true;                    // kept up to date for ordinary slots only
    ClothType clothType = ClothType::None;  // None: an ordinary slot
    int slotIndex = -1;                     // numbered by the owner's phone at start

    // Widgets (owner's phone).
    std::string iconPicture;  // asset key of the icon's picture; "" = none
    float iconAlpha = 0;      // 0 transparent, 1 full colour
    std::string itemAmountText;
    bool hasAmmoText = false;  // authored: whether the slot shows an ammunition text
    std::string itemAmmoText;
    float durabilityFill = 0;  // durability bar, 0 to 1
    // The slot's own picture: the hot bar's highlight when selected.
    std::string imageSprite;
    engine::Color imageColor{27 / 255.f, 27 / 255.f, 29 / 255.f, 185 / 255.f};

    // The item held; none = empty. A change tells the inventory that holds the slot.
    const Inventory_Script* Item() const { return item; }
    void SetItem(const Inventory_Script* held);
    // The inventory told of changes (set by the inventory when it wakes).
    void SetInventory(InventoryManager* owner);

    bool IsEquipment() const { return clothType != ClothType::None; }
    // The drag handle on the slot's icon (a child object); null when the template has none.
    MoveAndDropItem* Handle() const;
    // Item none, amount 0, durability -1, ammo -1, no skin, isEmpty true.
    void Clear();
    // Holds `units` of `held` with that durability, skin and ammunition; isEmpty false.
    void Fill(const Inventory_Script* held, int units, int itemHP, const std::string& skin,
              int loadedAmmo);
    // Phone: the amount text of an unstackable item is empty; the ammunition text shows
    // "{ammo}/{capacity}" (empty at -1); then the durability bar.
    void RedrawTexts();
    // Phone: the bar is empty at -1, else filled to durability / startDurability.
    void RedrawDurability();

    // Phone: the slot's picture, icon, amount and ammunition texts, durability bar and (for
    // equipment) protection text, drawn from the state above into the slot's child widgets.
    void DrawWidgets(const std::string* protectionText);

    // Authored fields: "clothType" (a ClothType name), "hasAmmoText".
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    const Inventory_Script* item = nullptr;
    engine::Ref<engine::Image> picture, icon, durabilityBar;
    engine::Ref<engine::Text> amountText, ammoText, protection;
    engine::Ref<InventoryManager> inventory;
};

}  // namespace game
