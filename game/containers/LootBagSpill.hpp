#pragma once

#include "engine/core/Component.hpp"
#include "game/core/StorageSpill.hpp"

namespace game {

// Server: makes the loot bag a destroyed storage box or cabinet spills into, from the hub's loot
// bag template. Sits beside the hub and installs itself when it wakes.
class LootBagSpill : public engine::Component, public StorageSpill {
public:
    void SpillIntoLootBag(const engine::Vec3& position, const engine::Quat& rotation,
                          std::vector<SlotData> entries) override;

protected:
    void Awake() override;
};

}  // namespace game
