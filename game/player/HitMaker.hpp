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
class QuickslotInventory;

// The hit button, by the item in the selected hot-bar slot: a punch with the empty hand (or an
// item that is neither weapon nor tool), a tool swing ("Hit"), a spear thrust ("HitSpear"); the
// swing animations repeat while the button is held, and their impact frames call HitGather.
class HitMaker : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<MobileCharacterController> mobileCharacterController;

    void PressHitButton();
    // Also when a screen opens over the controls.
    void ReleaseHitButton();
    void StopShooting();

    unsigned HandledPointerEvents() const override { return Down | Up; }
    void OnPointerDown(const engine::PointerEventData&) override { PressHitButton(); }
    void OnPointerUp(const engine::PointerEventData&) override { ReleaseHitButton(); }

protected:
    void OnDisable() override { ReleaseHitButton(); }

private:
    void SetBool(const char* name, bool value);
};

}  // namespace game
