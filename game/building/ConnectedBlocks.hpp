#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The older linker: a trigger that keeps its own lists of the blocks it touches, with no
// distance limits, and adds itself to some neighbours' block records. Nothing reads its own
// lists; no shipped template carries it.
class ConnectedBlocks : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    std::vector<engine::Ref<engine::GameObject>> connectedBases;
    std::vector<engine::Ref<engine::GameObject>> connectedWalls;
    std::vector<engine::Ref<engine::GameObject>> connectedCeilings;
    std::vector<engine::Ref<engine::GameObject>> currentlyConnectedTo;
};

}  // namespace game
