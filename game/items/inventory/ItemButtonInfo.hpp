#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ItemPickupManager;

// One button of the pick-up list on the owner's phone, standing for one world item. Pressing
// arms it, any drag over it disarms it (scrolling the list picks nothing up), and releasing it
// while armed picks the item up.
class ItemButtonInfo : public engine::Component {
public:
    engine::Ref<engine::GameObject> targetItemPickUp;
    std::uint32_t targetItemPickUpId = 0;
    engine::Ref<ItemPickupManager> itemPickupManager;
    bool requestToPressButton = false;

    // Widgets: the name text, the "Icon" picture and the "Amount" text.
    std::string nameText;
    std::string iconPicture;
    float iconAlpha = 0;
    std::string amountText;

    void OnPointerDown();
    void OnDrag();
    void OnPointerUp();
};

}  // namespace game
