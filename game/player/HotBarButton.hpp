#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class QuickslotInventory;

// One hot-bar button on the owner's canvas: draws its slot each frame (the slot's picture and
// highlight, the item's icon, its amount or loaded ammunition, its durability bar) and taps
// select the slot.
class HotBarButton : public engine::Component {
public:
    int slotIndex = 0;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<engine::Image> background, icon, durability;
    engine::Ref<engine::Text> amount;

    void Click();

protected:
    void Update() override;
};

}  // namespace game
