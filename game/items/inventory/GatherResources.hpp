#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "game/items/inventory/AmountWithCoef.hpp"

namespace game {

struct Inventory_Script;

// On a hand model that gathers: what one hit yields from each node kind and the damage it does
// to the node. The server computes every gain from it; the phone sends the same values.
class GatherResources : public engine::Component {
public:
    // Node kinds in `resource` order, by the node's tag.
    static constexpr std::array<std::string_view, 4> NodeTags = {"Tree", "Stone", "IronOre",
                                                                 "SulfureOre"};

    struct Yield {
        const Inventory_Script* item = nullptr;  // none: the model gathers nothing from it
        int amount = 0;
    };

    std::array<std::string, 4> resource;  // item names: tree, stone, iron ore, sulfur ore
    AmountWithCoef _wood, _stone, _iron, _sulfur;
    int toolDamage = 0;

    // One hit on a node with this tag and health: the item and amount (× lastHitCoef when the
    // hit empties the node). No item for an unknown tag.
    Yield YieldFor(std::string_view nodeTag, float nodeHealth) const;

    // Authored fields: "resource" (four item names), "wood", "stone", "iron", "sulfur" (each
    // [resourceAmount, lastHitCoef]), "toolDamage".
    void Configure(const engine::FieldReader& fields) override;
};

}  // namespace game
