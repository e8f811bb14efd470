/*
 * Fills and shows a panel with the details of one inventory slot. Authored paths are resolved to
 * widgets on waking and the panel starts closed; from then on a slot with an item opens it, and an
 * update closes it whenever the inventory is not open.
 */
#include "game/items/inventory/ItemInteractionPanel.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {

// Only the paths are kept here; Awake resolves them, so the fields must be read before it runs.
void ItemInteractionPanel::Configure(const engine::FieldReader& fields) {
    fields.Read("itemNameText", namePath);
    fields.Read("itemImage", imagePath);
    fields.Read("itemDescription", descriptionPath);
}

void ItemInteractionPanel::Awake() {
    engine::GameObject& self = GetGameObject();
    itemNameText = self.FindChildComponent<engine::Text>(namePath);
    itemImage = self.FindChildComponent<engine::Image>(imagePath);
    itemDescription = self.FindChildComponent<engine::Text>(descriptionPath);
    Panel = &self;
    inventoryManager = self.GetComponentInParent<InventoryManager>();
}

void ItemInteractionPanel::Start() {
    ClosePanel();
}

void ItemInteractionPanel::Update() {
    const InventoryManager* inventory = inventoryManager.Get();
    // A missing inventory counts as closed.
    if (!inventory || !inventory->isOpened) ClosePanel();
}

void ItemInteractionPanel::OpenItemInteractionPanel(const InventorySlot& slot) {
    const Inventory_Script* item = slot.Item();
    // An empty slot changes nothing: a panel already open goes on showing the earlier item.
    if (!item) return;
    if (engine::Text* name = itemNameText.Get()) name->text = item->itemName;
    if (engine::Image* image = itemImage.Get()) {
        image->sprite = item->icon;
        image->color = engine::Color::White();
    }
    if (engine::Text* description = itemDescription.Get())
        description->text = item->itemDescription;
    OpenPanel();
}

void ItemInteractionPanel::OpenPanel() {
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
}

void ItemInteractionPanel::ClosePanel() {
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
}

}  // namespace game
