#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class GraveOpener;
struct Inventory_Script;

// One cell of the grave window; its display parts are plain state for the screen to draw.
class GraveSlot : public engine::Component {
public:
    const Inventory_Script* item = nullptr;
    int amount = 0;
    int durability = -1;
    int ammo = -1;
    std::string activeSkinName;
    std::string slotIcon;  // asset key of the icon's picture; "" = none
    float iconAlpha = 0;   // 0 transparent, 1 white
    std::string slotText;
    engine::Ref<GraveOpener> graveOpener;

    // Item none, amount 0, empty text, transparent icon without a picture.
    void Empty();
    // A tap: a cell that holds an item asks for it by its position in the window.
    void OnClick();
};

}  // namespace game
