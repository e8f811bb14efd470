#pragma once

#include "engine/core/Component.hpp"
#include "game/core/LootBoxHealth.hpp"

namespace game {

// Reads the loot boxes of its world for the target panel, on the server and on phones. Sits
// beside the hub, which lives as long as the world, so the reading outlasts any one box.
class LootBoxHealthReader : public engine::Component, public LootBoxHealth {
public:
    std::optional<Reading> Read(const engine::GameObject& box) const override;

protected:
    void Awake() override;
};

}  // namespace game
