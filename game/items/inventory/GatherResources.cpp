/*
 * Works out what one hit with a gathering tool brings in, and how much. Configure fills the item
 * names, yields and tool damage from authored fields, and YieldFor reads them for each hit without
 * changing them. Tag, item name and yield of a node kind are tied only by sharing the same
 * position.
 */
#include "game/items/inventory/GatherResources.hpp"

#include <vector>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "game/items/inventory/ItemTables.hpp"

namespace game {
namespace {

void ReadYield(const engine::FieldReader& fields, std::string_view name, AmountWithCoef& out) {
    std::vector<int> pair;
    if (!fields.Read(name, pair)) return;
    // With the coefficient at least 1, the hit that empties a node never yields less than an
    // ordinary one.
    if (pair.size() != 2 || pair[0] < 0 || pair[1] < 1)
        fields.Fail(name, "expected [resourceAmount >= 0, lastHitCoef >= 1]");
    out = {pair[0], pair[1]};
}

}  // namespace

GatherResources::Yield GatherResources::YieldFor(std::string_view nodeTag, float nodeHealth) const {
    // Must stay in the order of NodeTags and `resource`, since one index picks from all three.
    const AmountWithCoef* yields[] = {&_wood, &_stone, &_iron, &_sulfur};
    for (std::size_t kind = 0; kind < NodeTags.size(); ++kind) {
        if (NodeTags[kind] != nodeTag) continue;
        const Inventory_Script* item = FindItemDefinition(GetWorld(), resource[kind]);
        const AmountWithCoef& yield = *yields[kind];
        // Reaching exactly zero counts as emptying: health 30 and damage 30, with a yield of [10,
        // 3], give 30 units, while health 31 gives 10.
        const bool emptying = nodeHealth - static_cast<float>(toolDamage) <= 0;
        return {item, yield.resourceAmount * (emptying ? yield.lastHitCoef : 1)};
    }
    return {};
}

void GatherResources::Configure(const engine::FieldReader& fields) {
    std::vector<std::string> names;
    if (fields.Read("resource", names)) {
        if (names.size() != resource.size()) fields.Fail("resource", "expected four item names");
        for (std::size_t i = 0; i < names.size(); ++i) resource[i] = names[i];
    }
    ReadYield(fields, "wood", _wood);
    ReadYield(fields, "stone", _stone);
    ReadYield(fields, "iron", _iron);
    ReadYield(fields, "sulfur", _sulfur);
    fields.Read("toolDamage", toolDamage);
    if (toolDamage < 0) fields.Fail("toolDamage", "negative");
}

}  // namespace game
