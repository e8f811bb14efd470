#include "game/ui/SettingsCanvas.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Toggle.hpp"

namespace game {

void SettingsCanvas::Configure(const engine::FieldReader& fields) {
    fields.Read("sensitivity", sensitivity);
    fields.Read("grassToggle", grassTogglePath);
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
}

}  // namespace game
