#pragma once

#include <array>
#include <string>

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"
#include "game/building/IHaveConnections.hpp"

namespace game {

// A deployable's preview.
class PlacementItems : public BuildingBlock, public ICheckColliders, public IHaveConnections {
public:
    // Its own box collider stands in while it tests, and goes off again once the preview is
    // supported.
    void CheckColliders() override;
    void TurnOnConnections() override {}

    std::array<engine::Ref<engine::GameObject>, 4> corners;
    engine::Vec3 x1{0};  // the box collider's centre height

protected:
    void Awake() override;
};

}  // namespace game
