/*
 * Shows a lasting notice with an optional retry control, reusing the scene's panel where there is
 * one. Configure stores the child paths, Awake resolves them into references, and Show writes
 * through those references, skipping a label or button that was not found.
 */
#include "game/core/NoticePanel.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

void NoticePanel::Configure(const engine::FieldReader& fields) {
    fields.Read("message", messagePath);
    fields.Read("retryButton", retryPath);
}

void NoticePanel::Awake() {
    engine::GameObject& self = GetGameObject();
    message = self.FindChildComponent<engine::Text>(messagePath);
    retryButton = self.FindChildComponent<engine::Button>(retryPath);
}

NoticePanel* NoticePanel::Show(engine::World& world, const std::string& text,
                               std::function<void()> retry) {
    NoticePanel* panel = world.FindObjectOfType<NoticePanel>(true);
    if (!panel) {
        engine::GameObject* made = engine::Assets::Of(world).Instantiate(Template);
        panel = made ? made->GetComponent<NoticePanel>() : nullptr;
        if (!panel) {
            world.GetLog().Error("No notice panel to show: " + text);
            return nullptr;
        }
    }
    panel->GetGameObject().SetActive(true);
    if (engine::Text* label = panel->message.Get()) label->text = text;
    if (engine::Button* button = panel->retryButton.Get()) {
        // A reused panel still carries the listener of its earlier notice, which would otherwise
        // fire as well.
        button->onClick.RemoveAllListeners();
        button->GetGameObject().SetActive(static_cast<bool>(retry));
        // The panel may be gone by the time of the click, hence the tested reference. Hiding comes
        // before the retry so that a retry which fails at once can show the panel again and have
        // it stay.
        if (retry)
            button->onClick.AddListener([self = engine::Ref<NoticePanel>(panel), retry] {
                if (self) self->Hide();
                retry();
            });
    }
    return panel;
}

NoticePanel* NoticePanel::Showing(engine::World& world) {
    NoticePanel* panel = world.FindObjectOfType<NoticePanel>();
    return panel && panel->GetGameObject().ActiveInHierarchy() ? panel : nullptr;
}

std::string NoticePanel::Text() const {
    engine::Text* label = message.Get();
    return label ? label->text : std::string();
}

// Only deactivates the object; text and listener remain until the next Show replaces them.
void NoticePanel::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace game
