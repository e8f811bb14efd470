/*
 * Switches between windows by index. Configure reads the paths and checks the button table, Awake
 * resolves both, and a click then calls ChangeWindows.
 */
#include "game/accounts/signin/UIManager.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Button.hpp"

namespace game {

void UIManager::Configure(const engine::FieldReader& fields) {
    fields.Read("windows", windowPaths);
    fields.Read("windowButtons", windowButtons);
    if (!windowButtons.is_object()) fields.Fail("windowButtons", "expected button paths");
    // Checked here because Awake converts these values with get<int>; a text or 1.5 is reported
    // with its button path.
    for (const auto& [path, window] : windowButtons.items())
        if (!window.is_number_integer())
            fields.Fail("windowButtons", "the window of " + path + " is not an index");
}

void UIManager::Awake() {
    engine::GameObject& self = GetGameObject();
    // A path without a child still adds an empty entry, so later windows keep the index the
    // template gave them.
    for (const auto& path : windowPaths) windows.emplace_back(self.FindChild(path));
    for (const auto& [path, window] : windowButtons.items())
        if (auto* button = self.FindChildComponent<engine::Button>(path))
            button->onClick.AddListener(
                [me = engine::Ref<UIManager>(this), index = window.get<int>()] {
                    if (me) me->ChangeWindows(index);
                });
}

void UIManager::ChangeWindows(int window) {
    for (auto& each : windows)
        if (each) each->SetActive(false);
    if (window >= 0 && window < static_cast<int>(windows.size()) && windows[window])
        windows[window]->SetActive(true);
}

}  // namespace game
