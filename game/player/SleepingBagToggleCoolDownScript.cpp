/*
 * Shows a bag's remaining cool-down as text and frees its toggle at the end. Awake resolves the
 * panel and the text from the configured paths, so it must run before a countdown can show
 * anything.
 */
#include "game/player/SleepingBagToggleCoolDownScript.hpp"

#include <string>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"

namespace game {

void SleepingBagToggleCoolDownScript::Configure(const engine::FieldReader& fields) {
    fields.Read("blockPanel", blockPanelPath);
    fields.Read("CDtimeText", textPath);
}

void SleepingBagToggleCoolDownScript::Awake() {
    engine::GameObject& self = GetGameObject();
    if (!blockPanelPath.empty()) blockPanel = self.FindChild(blockPanelPath);
    if (engine::GameObject* text = self.FindChild(textPath))
        CDtimeText = text->GetComponent<engine::Text>();
}

void SleepingBagToggleCoolDownScript::StartCountdown(std::int32_t cdTime) {
    StartRoutine(Countdown(cdTime));
}

void SleepingBagToggleCoolDownScript::Unlock() {
    if (engine::GameObject* panel = blockPanel.Get()) panel->SetActive(false);
    // The toggle is looked up through the parents, as this script may sit on a child of it.
    if (auto* toggle = GetGameObject().GetComponentInParent<engine::Toggle>())
        toggle->interactable = true;
}

engine::Routine SleepingBagToggleCoolDownScript::Countdown(std::int32_t cdTime) {
    while (true) {
        if (engine::Text* text = CDtimeText.Get()) text->text = std::to_string(cdTime) + "s";
        // Tested after the text is written and before the wait: a start at 2 shows 2s, 1s, 0s and
        // unlocks after two seconds, and a start at 0 unlocks without waiting.
        if (cdTime <= 0) {
            Unlock();
            co_return;
        }
        co_await engine::WaitSeconds{1};
        --cdTime;
    }
}

}  // namespace game
