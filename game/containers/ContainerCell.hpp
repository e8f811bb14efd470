#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct Inventory_Script;

// One cell of a storage box or cabinet window: its first child's image shows the item's icon,
// its second child's text the amount, and a tap on its button calls OnClick.
class ContainerCell : public engine::Component {
public:
    const Inventory_Script* item = nullptr;
    int amount = 0;
    int durability = -1;
    int ammo = -1;
    std::string activeSkinName;
    engine::Ref<engine::Image> slotIcon;
    engine::Ref<engine::Text> slotText;

    // Item none, amount 0.
    void Empty();
    // The cell as the container's slot shows it: itemId -1 (or an unknown item) empties it,
    // with an empty text and a transparent icon without a picture.
    void Draw(int itemId, int units);
    // A tap: a cell that holds an item asks its opener for it.
    virtual void OnClick() = 0;

protected:
    void Awake() override;

private:
    void FindParts();
};

}  // namespace game
