#include "game/ui/SettingsCanvas.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

void SettingsCanvas::Configure(const engine::FieldReader& fields) {
    fields.Read("sensitivity", sensitivity);
    fields.Read("grassToggle", grassTogglePath);
    fields.Read("suicideBtn", suicideBtnPath);
}

void SettingsCanvas::OnAwake() {
    LookSensitivity::Install(*this, *this);
    if (engine::GameObject* toggle =
            grassTogglePath.empty() ? nullptr : GetGameObject().FindChild(grassTogglePath))
        grassToggle = toggle->GetComponent<engine::Toggle>();
    if (engine::GameObject* button =
            suicideBtnPath.empty() ? nullptr : GetGameObject().FindChild(suicideBtnPath))
        suicideBtn = button->GetComponent<engine::Button>();
    engine::Ref<SettingsCanvas> self(this);
    if (engine::Button* button = suicideBtn.Get())
        button->onClick.AddListener([self] {
            if (self) self->OnSuicideBtnClick();
        });
}

void SettingsCanvas::OnSuicideBtnClick() {
    FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    engine::GameObject* character = chunks ? chunks->character.Get() : nullptr;
    if (auto* controller =
            character ? character->GetComponent<MobileCharacterController>() : nullptr)
        controller->OnSuicideBtnClick();
}

}  // namespace game
