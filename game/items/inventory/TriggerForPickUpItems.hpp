#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ItemPickupManager;

// On the character's pick-up volume (a trigger collider): world items touching it join the
// pick-up list on the owner's phone. Its size is also the reach the server allows.
class TriggerForPickUpItems : public engine::Component {
public:
    engine::Ref<ItemPickupManager> itemPickupManager;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;
};

}  // namespace game
