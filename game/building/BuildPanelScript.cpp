#include "game/building/BuildPanelScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySlot.hpp"

namespace game {
namespace {

bool Contains(const engine::GameObject& object, engine::Vec2 point) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect && rect->ScreenRect().Contains(point);
}

}  // namespace

void BuildPanelScript::Update() {
    engine::GameObject* parent = BuildParent.Get();
    if (!parent || !parent->ActiveInHierarchy()) return;
    for (const engine::Touch& touch : engine::Presentation::Of(GetWorld()).GetInput().Touches()) {
        if (touch.phase != engine::TouchPhase::Began || !Contains(*parent, touch.position))
            continue;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::GameObject* cell = parent->Child(i);
            currentSlot = cell->GetComponent<InventorySlot>();
            if (Contains(*cell, touch.position)) {
                ShowBuildingBlock();
                break;
            }
        }
    }
}

void BuildPanelScript::ShowQuickSlots(bool on) {
    for (const auto& ref : quickSlots)
        if (engine::GameObject* slot = ref.Get()) slot->SetActive(on);
}

void BuildPanelScript::ShowBuildPanel() {
    if (engine::GameObject* hit = hitBtn.Get()) hit->SetActive(false);
    if (engine::GameObject* build = buildBtn.Get()) build->SetActive(true);
    ShowQuickSlots(false);
}

void BuildPanelScript::HideBuildingBlock() {
    if (engine::GameObject* hit = hitBtn.Get()) hit->SetActive(true);
    if (engine::GameObject* build = buildBtn.Get()) build->SetActive(false);
    ShowQuickSlots(true);
    if (BuildingSystem* system = buildingSystem.Get()) system->SetEnabled(false);
}

void BuildPanelScript::PlaceBuild() {
    StartRoutine(PlaceLater());
}

engine::Routine BuildPanelScript::PlaceLater() {
    co_await engine::WaitSeconds{PlaceDelaySeconds};
    BuildingSystem* system = buildingSystem.Get();
    if (!system || !system->CanPlace()) co_return;
    system->PlaceBlock();
    ShowBuildingBlock();
}

void BuildPanelScript::ShowBuildingBlock() {
    BuildingSystem* system = buildingSystem.Get();
    const InventorySlot* slot = currentSlot.Get();
    if (!system || !slot || !slot->Item()) return;
    system->SetEnabled(true);
    system->currentBuildingBlock = slot->Item()->itemTemplateForUsage;
    system->ChangeBuildingBlock();
}

}  // namespace game
