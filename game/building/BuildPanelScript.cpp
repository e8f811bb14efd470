/*
 * Runs the phone's build panel: it fills cells with block items, turns touches into a chosen block
 * and hands that choice to the building system on the same object. Waking binds the widgets and
 * wires the three buttons. Opening the panel swaps the ordinary HUD buttons for the build button,
 * and closing swaps them back and switches the building system off. Between these, a touch sets
 * the current slot, from which the preview is chosen, and the build button places it after a short
 * delay.
 */
#include "game/building/BuildPanelScript.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/input/Input.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/UiBinding.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

// An object without a RectTransform contains no point, so touches pass it by.
bool Contains(const engine::GameObject& object, engine::Vec2 point) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    return rect && rect->ScreenRect().Contains(point);
}

}  // namespace

void BuildPanelScript::Configure(const engine::FieldReader& fields) {
    fields.Read("hudCanvas", hudCanvas);
    fields.Read("hudTemplates", hudTemplates);
    fields.Read("BuildParent", parentPath);
    fields.Read("hitBtn", hitPath);
    fields.Read("buildBtn", buildPath);
    fields.Read("openBtn", openPath);
    fields.Read("closeBtn", closePath);
    fields.Read("quickSlots", quickSlotPaths);
    fields.Read("cellItems", cellItems);
}

// The panel is drawn only on phones; the server's characters carry none of it.
void BuildPanelScript::Awake() {
    engine::GameObject& self = GetGameObject();
    buildingSystem = self.GetComponent<BuildingSystem>();
    if (GetWorld().ServerActive()) return;
    // The HUD pieces are made before the binds below, whose paths can lead into them.
    if (engine::GameObject* canvas = self.FindChild(hudCanvas))
        for (const std::string& key : hudTemplates)
            engine::Assets::Of(GetWorld()).Instantiate(key, canvas);
    ui::Bind(self, parentPath, BuildParent);
    ui::Bind(self, buildPath, buildBtn);
    ui::Bind(self, openPath, openBtn);
    ui::Bind(self, closePath, closeBtn);
    // The click handlers hold a Ref instead of a bare this, so a click that comes after the panel
    // is gone does nothing.
    const engine::Ref<BuildPanelScript> me(this);
    ui::OnClick(openBtn.Get(), [me] {
        if (BuildPanelScript* panel = me.Get()) panel->OpenPanel(true);
    });
    ui::OnClick(closeBtn.Get(), [me] {
        if (BuildPanelScript* panel = me.Get()) panel->OpenPanel(false);
    });
    ui::OnClick(buildBtn.Get(), [me] {
        if (BuildPanelScript* panel = me.Get()) panel->PlaceBuild();
    });
    engine::GameObject* parent = BuildParent.Get();
    const auto& tables = GetWorld().Statics<WorldContent>().tables;
    if (!parent || !tables) return;
    // Cells and names are paired by index and the shorter list ends the loop. An unknown name
    // leaves its cell unfilled without shifting the later ones.
    for (std::size_t i = 0; i < parent->ChildCount() && i < cellItems.size(); ++i)
        if (auto* cell = parent->Child(i)->GetComponent<InventorySlot>())
            if (const Inventory_Script* item = tables->FindItemByName(cellItems[i])) {
                cell->Fill(item, 1, -1, "", -1);
                cell->iconPicture = item->icon;
                cell->iconAlpha = 1;
            }
}

void BuildPanelScript::OpenPanel(bool open) {
    // The HUD's own buttons are made when the owner takes the character over.
    if (!hitBtn) ui::Bind(GetGameObject(), hitPath, hitBtn);
    // Slots that are not found are left out. While the list is still empty, the next call searches
    // again; once it holds one slot, the search is over.
    if (quickSlots.empty())
        for (const std::string& path : quickSlotPaths) {
            engine::Ref<engine::GameObject> slot;
            ui::Bind(GetGameObject(), path, slot);
            if (slot) quickSlots.push_back(slot);
        }
    ui::Show(BuildParent, open);
    // The cells wake with the panel's first showing: only then can they draw their pictures.
    if (engine::GameObject* parent = BuildParent.Get(); parent && open)
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (auto* cell = parent->Child(i)->GetComponent<InventorySlot>())
                cell->DrawWidgets(nullptr);
    ui::Show(closeBtn, open);
    ui::Show(openBtn, !open);
    // Opening leaves the building system as it is, since no block is chosen yet; closing switches
    // it off.
    open ? ShowBuildPanel() : HideBuildingBlock();
}

void BuildPanelScript::Update() {
    engine::GameObject* parent = BuildParent.Get();
    // A hidden panel takes no touches, also when a parent hides it.
    if (!parent || !parent->ActiveInHierarchy()) return;
    for (const engine::Touch& touch : engine::Presentation::Of(GetWorld()).GetInput().Touches()) {
        // Only the first moment of a touch counts, so a finger held on a cell does not choose the
        // block again each frame.
        if (touch.phase != engine::TouchPhase::Began || !Contains(*parent, touch.position))
            continue;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::GameObject* cell = parent->Child(i);
            currentSlot = cell->GetComponent<InventorySlot>();
            if (Contains(*cell, touch.position)) {
                ShowBuildingBlock();
                // Where cells overlap, the first in child order wins; other touches of the same
                // frame are still looked at.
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

// Undoes ShowBuildPanel and also disables the building system, so that no preview stays active
// behind a closed panel.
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
    // The system is fetched and asked after the wait, because it can disappear or the spot can
    // become unusable in the meantime.
    co_await engine::WaitSeconds{PlaceDelaySeconds};
    BuildingSystem* system = buildingSystem.Get();
    if (!system || !system->CanPlace()) co_return;
    system->PlaceBlock();
    // Chooses the current cell's block again, so the next one can be placed without another touch
    // on the cell.
    ShowBuildingBlock();
}

void BuildPanelScript::ShowBuildingBlock() {
    BuildingSystem* system = buildingSystem.Get();
    const InventorySlot* slot = currentSlot.Get();
    // Nothing changes when no cell was chosen, the cell is empty or the building system is gone.
    if (!system || !slot || !slot->Item()) return;
    system->SetEnabled(true);
    // The template must be set before ChangeBuildingBlock, which gets no argument and has to find
    // the choice in the system.
    system->currentBuildingBlock = slot->Item()->itemTemplateForUsage;
    system->ChangeBuildingBlock();
}

}  // namespace game
