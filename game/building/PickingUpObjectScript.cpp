/*
 * Times a press on the button and asks the building tools for a pick-up once the hold is long
 * enough. A press starts the hold only on a target that may be picked up; Update advances it, and
 * release, completion or enabling resets it.
 */
#include "game/building/PickingUpObjectScript.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Image.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void PickingUpObjectScript::Configure(const engine::FieldReader& fields) {
    fields.Read("progressBar", progressPath);
    fields.Read("radialMenu", radialPath);
}

void PickingUpObjectScript::Awake() {
    ui::Bind(GetGameObject(), progressPath, progressBar);
    ui::Bind(GetGameObject(), radialPath, radialMenu);
}

void PickingUpObjectScript::OnEnable() {
    ResetHold();
}

void PickingUpObjectScript::OnPointerDown(const engine::PointerEventData&) {
    const ShowTargetHealth* aim = showTargetHealth.Get();
    engine::GameObject* target = aim ? aim->currentTargetObject.Get() : nullptr;
    const ObjectInfo* record = target ? target->GetComponent<ObjectInfo>() : nullptr;
    BuildingToolsScript* tools = buildingToolsScript.Get();
    if (!record || !record->canBePickedUp || !tools) return ResetHold();
    // The target is handed over at the press and not looked up again, so moving the aim during the
    // hold does not change it here.
    tools->targetObjectForPickingUp = target;
    // Holding is set before Show, which opens the radial menu only during a hold.
    isHolding = true;
    holdTime = 0;
    Show(0);
}

void PickingUpObjectScript::OnPointerUp(const engine::PointerEventData&) {
    ResetHold();
}

void PickingUpObjectScript::Update() {
    if (!isHolding) return;
    holdTime += static_cast<float>(GetWorld().GetClock().DeltaTime());
    // Half a second of a two-second hold shows 25 percent, a fill of 0.25. The clamp keeps a long
    // last frame from passing 100.
    Show(std::clamp(holdTime / requiredHoldTime, 0.f, 1.f) * 100);
    if (holdTime < requiredHoldTime) return;
    GetWorld().GetLog().Info("Action performed after holding for 2 seconds!");
    if (BuildingToolsScript* tools = buildingToolsScript.Get()) tools->PickingUpObject();
    // Ending the hold here keeps the next frame from asking again while the finger is still down.
    ResetHold();
}

void PickingUpObjectScript::ResetHold() {
    // Cleared first, so that Show(0) empties the bar without reopening the menu.
    isHolding = false;
    holdTime = 0;
    Show(0);
    if (engine::GameObject* menu = radialMenu.Get()) menu->SetActive(false);
}

void PickingUpObjectScript::Show(float percent) {
    if (engine::GameObject* menu = radialMenu.Get(); menu && isHolding) menu->SetActive(true);
    if (engine::Image* bar = progressBar.Get()) bar->fillAmount = percent / 100;
}

}  // namespace game
