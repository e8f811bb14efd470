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
    fields.Read("miniMapDisable", miniMapDisablePath);
    fields.Read("miniMapEnable", miniMapEnablePath);
}

void SettingsCanvas::OnAwake() {
    LookSensitivity::Install(*this, *this);
    auto toggleAt = [this](const std::string& path) -> engine::Toggle* {
        engine::GameObject* found = path.empty() ? nullptr : GetGameObject().FindChild(path);
        return found ? found->GetComponent<engine::Toggle>() : nullptr;
    };
    grassToggle = toggleAt(grassTogglePath);
    miniMapDisable = toggleAt(miniMapDisablePath);
    miniMapEnable = toggleAt(miniMapEnablePath);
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
