#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class MobileCharacterController;

// The climbing zone of a ladder (a trigger collider on the same object). It reacts only to the
// owner's own character, the one on the layer that ray casts skip.
class ClimbingTriggerScript : public engine::Component {
public:
    engine::Ref<MobileCharacterController> mobileCharacterController;  // the one that entered last

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
