#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryManager;
class InventorySlot;

// The item detail panel of the inventory screen: the name, picture and description of the slot
// last tapped, with the split, use, drop and reload buttons. It is closed while the screen is.
class ItemInteractionPanel : public engine::Component {
public:
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> itemDescription;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<InventoryManager> inventoryManager;

    // Shows the slot's item, at full colour.
    void OpenItemInteractionPanel(const InventorySlot& slot);
    void OpenPanel();
    void ClosePanel();

    // Authored fields: the child paths "itemNameText", "itemImage", "itemDescription"; the
    // panel is the component's own object.
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string namePath, imagePath, descriptionPath;
};

}  // namespace game
