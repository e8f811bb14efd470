/*
 * Switches the inventory screen and a container window together, and lays out window cells in a
 * grid. Null arguments are skipped one by one, so a missing part does not stop the rest.
 */
#include "game/containers/ContainerWindow.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/items/inventory/InventoryManager.hpp"

namespace game {

void ContainerWindow::Open(InventoryManager* inventory, bool InventoryManager::*flag,
                           engine::GameObject* window, engine::GameObject* openBtn) {
    if (openBtn) openBtn->SetActive(false);
    if (inventory) {
        // The flag is set before the inventory opens and cleared only after it closes, so both
        // calls run with it set.
        inventory->*flag = true;
        inventory->OpenInventory();
    }
    if (window) window->SetActive(true);
}

void ContainerWindow::Close(InventoryManager* inventory, bool InventoryManager::*flag,
                            engine::GameObject* window) {
    if (inventory) {
        inventory->CloseInventory();
        inventory->*flag = false;
    }
    if (window) window->SetActive(false);
}

void ContainerWindow::PlaceCell(engine::GameObject& cell, int index, int columns, float pitch) {
    auto* rect = cell.GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = rect->pivot = engine::Vec2(0, 1);
    // With 6 columns and pitch 84, index 8 is column 2, row 1, placed at (168, -84); y falls
    // because the anchor is the top left.
    rect->anchoredPosition = engine::Vec2(static_cast<float>(index % columns) * pitch,
                                          -static_cast<float>(index / columns) * pitch);
}

}  // namespace game
