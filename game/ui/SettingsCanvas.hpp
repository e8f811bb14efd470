#pragma once

#include <map>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "engine/present/ui/UiEvent.hpp"
#include "game/core/LookSensitivity.hpp"

namespace engine {
class Button;
class Canvas;
class Dropdown;
class Slider;
class Text;
class Toggle;
struct RenderPipelineAsset;
}  // namespace engine

namespace game {

class LoadUIPositions;

// The settings screen, kept for the whole run: look sensitivity, the quality level, the render
// pipeline's render scale and shadow distance, grass on or off, and the resolution choice.
// Sensitivity, quality and grass persist in the preferences ("Sensitivity", "QualityLevel",
// "GrassRendering"); render scale and shadow distance start each run from their sliders.
// Controls are child paths of the screen's object:
//   {"type": "SettingsCanvas", "canvas": "Canvas", "sensitivitySlider": "Canvas/Panel/...", ...}
class SettingsCanvas : public engine::Component, public LookSensitivity {
public:
    static constexpr float MinRenderScale = 0.25f;
    static constexpr float MaxRenderScale = 1.0f;
    static constexpr float MaxShadowDistance = 300;
    static constexpr int TargetFrameRate = 120;

    // The last copy that woke, or null.
    static SettingsCanvas* Instance(engine::World& world) {
        return engine::LastWoken<SettingsCanvas>::Instance(world);
    }

    void Configure(const engine::FieldReader& fields) override;
    float Sensitivity() const override { return sensitivity; }

    void LoadSettings();
    void ApplySettings();
    void OnRenderPipelineChanged();
    void UpdateQualityToggles(int level);
    void SetRenderScale(float scale);
    void SetShadowDistance(float distance);

    void OnSensitivitySliderChanged(float value);
    void OnRenderScaleSliderChanged(float value) { SetRenderScale(value); }
    void OnShadowDistanceSliderChanged(float value) { SetShadowDistance(value); }
    void OnQualityLevelChanged(bool isOn);
    void OnGrassRenderChanged(bool isOn);

    void OnSuicideBtnClick();
    void OpenSettings();
    void CloseSettings();
    void SaveSettings();
    // The stepped shadow choice 0 to 4, on the quality settings.
    void OnShadowDistanceChanged(int value);
    void OnResolutionScaleChanged(float value);
    // LoadSettings 2 s later.
    void LoadSettingsAfterInitialization();

    // "{0}m" with the distance in its shortest form: 50m, 37.5m.
    static std::string MetresLabel(float distance);

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Text> sensitivityText;
    engine::Ref<engine::Slider> renderScaleSlider;
    engine::Ref<engine::Text> renderScaleText;
    engine::Ref<engine::Slider> shadowDistanceSlider;
    engine::Ref<engine::Text> shadowDistanceText;
    engine::Ref<engine::Toggle> veryLowQualityToggle;
    engine::Ref<engine::Toggle> lowQualityToggle;
    engine::Ref<engine::Toggle> mediumQualityToggle;
    engine::Ref<engine::Toggle> highQualityToggle;
    engine::Ref<engine::Toggle> grassToggle;
    engine::Ref<engine::Toggle> postProcessingToggle;
    engine::Ref<engine::Slider> screenResolutionSlider;
    engine::Ref<engine::Dropdown> screenResolutionDropdown;
    engine::Ref<engine::Button> saveButton;   // SaveSettings
    engine::Ref<engine::Button> closeButton;  // CloseSettings
    // The local character's own suicide handler (its cool-down included).
    engine::Ref<engine::Button> suicideBtn;
    // The minimap choice: on hides the minimap, off shows it.
    engine::Ref<engine::Toggle> miniMapDisable;
    engine::Ref<engine::Toggle> miniMapEnable;
    // Opens the control layout screen.
    engine::Ref<engine::Button> controlLayoutButton;
    engine::Ref<LoadUIPositions> controlLayout;

    float sensitivity = 1;
    float renderScale = 0.75f;
    float shadowDistance = 50;
    engine::RenderPipelineAsset* pipelineAsset = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class T>
    void Resolve(const char* name, engine::Ref<T>& control);
    engine::Routine ApplySensitivityOnceThereIsACharacter();
    engine::Routine LoadSettingsLater();

    std::map<std::string, std::string, std::less<>> controlPaths;
    engine::RoutineHandle pendingSensitivity;
    // The handlers attached to the quality toggles and the shadow slider, removed at the end.
    engine::ListenerId qualityListeners[4] = {};
    engine::ListenerId shadowListener = 0;
};

}  // namespace game
