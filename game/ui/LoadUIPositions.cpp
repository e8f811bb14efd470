/*
 * Runs a screen of draggable elements whose places are loaded, saved and reset as a group.
 * Configure collects the paths and the default places, Awake resolves the paths and connects the
 * buttons, and the stored places are loaded on enable and on start. Each element loads and stores
 * its own place; this class loops over them, skipping references that no longer hold, and matches
 * the defaults to them by object name.
 */
#include "game/ui/LoadUIPositions.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/player/CharacterRig.hpp"
#include "game/ui/DraggableUI.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

void LoadUIPositions::Configure(const engine::FieldReader& fields) {
    fields.Read("draggableElements", elementPaths);
    fields.Read("saveButton", saveButtonPath);
    fields.Read("resetButton", resetButtonPath);
    fields.Read("closeButton", closeButtonPath);
    nlohmann::json defaults;
    // Having no defaults is allowed and leaves the list empty; a reset then finds no entry for any
    // element.
    if (!fields.Read("defaultPositions", defaults)) return;
    if (!defaults.is_array()) fields.Fail("defaultPositions", "expected a list");
    for (const nlohmann::json& entry : defaults) {
        const auto name = entry.find("uiElementName");
        const auto position = entry.find("position");
        // The order of these tests matters: position is indexed only after it is known to be an
        // array of two items. An entry that is not an object is caught here too, because find on
        // it returns end().
        if (name == entry.end() || !name->is_string() || position == entry.end() ||
            !position->is_array() || position->size() != 2 || !(*position)[0].is_number() ||
            !(*position)[1].is_number())
            fields.Fail("defaultPositions",
                        "expected {\"uiElementName\": text, \"position\": [x, y]}");
        defaultPositions.push_back(
            {name->get<std::string>(),
             engine::Vec2((*position)[0].get<float>(), (*position)[1].get<float>())});
    }
}

void LoadUIPositions::Awake() {
    const engine::GameObject& self = GetGameObject();
    // A path without a DraggableUI is left out, so indexes in draggableElements need not match
    // those in elementPaths.
    for (const std::string& path : elementPaths)
        if (auto* element = self.FindChildComponent<DraggableUI>(path))
            draggableElements.emplace_back(element);
    saveButton = self.FindChildComponent<engine::Button>(saveButtonPath);
    resetButton = self.FindChildComponent<engine::Button>(resetButtonPath);
    closeButton = self.FindChildComponent<engine::Button>(closeButtonPath);
    if (saveButton) saveButton->onClick.AddListener([this] { SaveUiPositions(); });
    if (resetButton) resetButton->onClick.AddListener([this] { ResetPositions(); });
    // Closing only hides the screen and saves nothing. Moves that were not saved are replaced by
    // the stored places when OnEnable loads them the next time the screen opens.
    if (closeButton) closeButton->onClick.AddListener([this] { GetGameObject().SetActive(false); });
}

void LoadUIPositions::LoadPositions() {
    for (const engine::Ref<DraggableUI>& element : draggableElements)
        if (element) element->LoadPosition();
}

// The elements store their places before the HUD is switched; in the other order the HUD would
// take up the old places.
void LoadUIPositions::SaveUiPositions() {
    for (const engine::Ref<DraggableUI>& element : draggableElements)
        if (element) element->SavePosition();
    // The HUD's movable controls take their stored places each time they are enabled.
    const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    engine::GameObject* character = chunks ? chunks->character.Get() : nullptr;
    engine::GameObject* hud = character ? character->FindChild(CharacterRig::CanvasChild) : nullptr;
    // A HUD that is off must stay off, and switching it off and on would show it. It takes the new
    // places when it is next enabled.
    if (!hud || !hud->ActiveSelf()) return;
    // Switching it off first is what makes the next line count as a fresh enable.
    hud->SetActive(false);
    hud->SetActive(true);
}

// An element finds its default by its object's name, not by its position in the list, and the
// first entry wins if a name occurs twice. An element without a RectTransform or a default is
// logged and stays where it is, and the loop goes on with the rest.
void LoadUIPositions::ResetPositions() {
    engine::Log& log = GetWorld().GetLog();
    for (const engine::Ref<DraggableUI>& element : draggableElements) {
        if (!element) continue;
        const std::string& name = element->GetGameObject().Name();
        if (!element->rectTransform) {
            log.Warning("RectTransform component not found on " + name);
            continue;
        }
        const auto entry =
            std::ranges::find(defaultPositions, name, &UIPositionData::uiElementName);
        if (entry == defaultPositions.end()) {
            log.Warning("Default position for " + name + " not found in defaultPositions list.");
            continue;
        }
        element->ResetToDefault(entry->position);
    }
}

// Rebuilds the list in memory from nothing, so an element that is gone or has no RectTransform
// loses its former entry. The names stored here are the ones ResetPositions searches for, so
// renaming an object afterwards breaks the match.
void LoadUIPositions::SaveDefaultPositionsEditor() {
    defaultPositions.clear();
    for (const engine::Ref<DraggableUI>& element : draggableElements)
        if (element && element->rectTransform)
            defaultPositions.push_back(
                {element->GetGameObject().Name(), element->rectTransform->anchoredPosition});
    GetWorld().GetLog().Info("Default positions saved.");
}

// The defaults are already in memory, so loading them is the same as a reset, and like a reset it
// stores nothing.
void LoadUIPositions::LoadDefaultPositionsEditor() {
    ResetPositions();
    GetWorld().GetLog().Info("Default positions loaded from list.");
}

}  // namespace game
