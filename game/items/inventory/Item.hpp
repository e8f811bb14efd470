#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

struct Inventory_Script;

// A world item: units of one item kind lying on the ground, on the server and on every client
// that streams it.
class Item : public engine::Component {
public:
    std::string assetReferenceName;          // the template clients build their copy from
    const Inventory_Script* item = nullptr;  // authored by item name in the template
    int amount = 0;
    int durability = -1;  // -1 = none
    int ammo = -1;        // -1 = none
    std::string activeSkinName;
    engine::Ref<engine::GameObject> targetButton;  // phone: its button in the pick-up list

    // Authored fields: "assetReferenceName", "item" (an item name of the item table).
    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string itemName;
};

}  // namespace game
