#include "game/ui/SettingsCanvas.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Toggle.hpp"

namespace game {

void SettingsCanvas::Configure(const engine::FieldReader& fields) {
    fields.Read("sensitivity", sensitivity);
    fields.Read("grassToggle", grassTogglePath);
}

void SettingsCanvas::OnAwake() {
    LookSensitivity::Install(*this, *this);
    if (grassTogglePath.empty()) return;
    if (engine::GameObject* toggle = GetGameObject().FindChild(grassTogglePath))
        grassToggle = toggle->GetComponent<engine::Toggle>();
}

}  // namespace game
