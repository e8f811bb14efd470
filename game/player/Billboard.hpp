#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A sprite that faces the main camera, turned after every frame's movement.
class Billboard : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainCamera;
    engine::Ref<engine::GameObject> gameObj;  // its own object, whose transform it turns

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
