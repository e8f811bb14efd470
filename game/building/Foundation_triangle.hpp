#pragma once

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"

namespace game {

// The triangular foundation's preview: it keeps its own trigger contacts, with a log line each.
class Foundation_triangle : public BuildingBlock, public ICheckColliders {
public:
    void CheckColliders() override {}
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
