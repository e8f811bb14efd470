#pragma once

#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/SingletonPersistent.hpp"
#include "game/core/LookSensitivity.hpp"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

namespace game {

// The settings screen, kept for the whole run, in its first form: the look sensitivity the
// character reads and the grass toggle the loading sequence reads. The screen itself comes with
// its own work.
//   {"type": "SettingsCanvas", "sensitivity": 1, "grassToggle": "Panel/Grass",
//    "suicideBtn": "Panel/Suicide"}  (child paths)
class SettingsCanvas : public engine::SingletonPersistent<SettingsCanvas>, public LookSensitivity {
public:
    void Configure(const engine::FieldReader& fields) override;
    float Sensitivity() const override { return sensitivity; }

    // The suicide button: the local character's own handler (its cool-down included).
    void OnSuicideBtnClick();

    float sensitivity = 1;
    engine::Ref<engine::Toggle> grassToggle;
    engine::Ref<engine::Button> suicideBtn;
    // The minimap choice: on hides the minimap, off shows it.
    engine::Ref<engine::Toggle> miniMapDisable;
    engine::Ref<engine::Toggle> miniMapEnable;

protected:
    void OnAwake() override;

private:
    std::string grassTogglePath, suicideBtnPath, miniMapDisablePath, miniMapEnablePath;
};

}  // namespace game
