#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryManager;

// One of the craft menu's five queue widgets. A tap shows or hides its cancel button, which
// asks the server to cancel the position. Its parts are the children "Image", "Amount", "Time"
// and "Cancel".
class CraftQueueItemDetails : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    int slotIndex = 0;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> amountText, timeText;
    int craftTime = 0;  // seconds left, as last drawn
    engine::Ref<engine::GameObject> currentCancelBtn;
    engine::Ref<InventoryManager> inventoryManager;

    void GetCurrentItem();
    void RemoveFromQueue();

protected:
    void Awake() override;
};

}  // namespace game
