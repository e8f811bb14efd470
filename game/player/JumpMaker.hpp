#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {
class Animator;
}

namespace game {

class InventoryManager;
class MobileCharacterController;

// The jump button: pressing it while the character is on the ground and neither the inventory
// screen nor the craft menu is open starts a jump and sets the animator's "Jump"; releasing it
// clears "Jump".
class JumpMaker : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<MobileCharacterController> mobileCharacterController;
    engine::Ref<InventoryManager> inventoryManager;

    unsigned HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;
};

}  // namespace game
