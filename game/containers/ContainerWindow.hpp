#pragma once

namespace engine {
class GameObject;
}

namespace game {

class InventoryManager;

// Phone: a container window beside the inventory screen. Opening sets the container's flag of
// the inventory, hides the open button, opens the inventory screen and shows the window;
// closing undoes it. `flag` names the container's flag (`&InventoryManager::inStorageMenu`).
class ContainerWindow {
public:
    // The grid of the box and cabinet windows.
    static constexpr int CellColumns = 6;
    static constexpr float CellPitch = 84;

    static void Open(InventoryManager* inventory, bool InventoryManager::*flag,
                     engine::GameObject* window, engine::GameObject* openBtn);
    static void Close(InventoryManager* inventory, bool InventoryManager::*flag,
                      engine::GameObject* window);
    // Places the window's cell `index` in rows of `columns` from the top left of its parent,
    // `pitch` canvas units apart.
    static void PlaceCell(engine::GameObject& cell, int index, int columns, float pitch);
};

}  // namespace game
