#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MainOpener;
struct Inventory_Script;

// One cell of the furnace window (phone). Its children are the icon and the amount text; a tap
// on a cell that shows an amount asks the server for it.
class FurnaceSlot : public engine::Component {
public:
    int index = 0;  // the furnace cell it shows, 0 to 5
    const Inventory_Script* item = nullptr;
    int amount = 0;
    engine::Ref<engine::Image> iconGO;
    engine::Ref<engine::Text> itemAmountText;
    engine::Ref<MainOpener> mainOpener;

    // With an item and an amount above 0: the amount and the item's white icon; else an empty
    // text and a transparent icon without a sprite.
    void AutoShowSlotInfo();
    void OnClick();

protected:
    void Awake() override;

private:
    void FindParts();
};

}  // namespace game
