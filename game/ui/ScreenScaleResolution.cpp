/*
 * Turns a choice on a dropdown or slider into a screen resolution with the display's own
 * proportions. Awake records the native size, finds the controls, attaches the listeners and
 * applies the dropdown's present choice at once. Both handlers pick a width and hand it to Apply,
 * which derives the height from currentRes, so that size has to be recorded before either of them
 * runs.
 */
#include "game/ui/ScreenScaleResolution.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/Slider.hpp"
#include "game/ui/SettingsCanvas.hpp"

namespace game {

void ScreenScaleResolution::Configure(const engine::FieldReader& fields) {
    fields.Read("scaleSlider", sliderPath);
    fields.Read("screenResolutionDropdown", dropdownPath);
}

int ScreenScaleResolution::HeightFor(int width, Resolution reference) {
    if (reference.height <= 0 || reference.width <= 0) return 0;
    // For 1280 wide on a 1920 by 1080 reference the aspect is about 1.778 and the height 720. The
    // check above keeps both divisions away from zero.
    const float aspect = static_cast<float>(reference.width) / static_cast<float>(reference.height);
    const float height = static_cast<float>(width) / aspect;
    return static_cast<int>(std::nearbyint(height));
}

void ScreenScaleResolution::Awake() {
    const engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    currentRes = {screen.NativeWidth(), screen.NativeHeight()};
    if (!sliderPath.empty())
        if (engine::GameObject* slider = GetGameObject().FindChild(sliderPath))
            scaleSlider = slider->GetComponent<engine::Slider>();
    if (!dropdownPath.empty())
        if (engine::GameObject* dropdown = GetGameObject().FindChild(dropdownPath))
            screenResolutionDropdown = dropdown->GetComponent<engine::Dropdown>();
    if (SettingsCanvas* settings = SettingsCanvas::Instance(GetWorld())) {
        // Replaces the dropdown found by path, even when the settings screen has none, in which
        // case no choice is applied on waking.
        screenResolutionDropdown = settings->screenResolutionDropdown;
        if (screenResolutionDropdown)
            screenResolutionDropdown->onValueChanged.AddListener(
                [this](int index) { OnDropdownValueChanged(index); });
    } else {
        GetWorld().GetLog().Info("ScreenScaleResolution: no settings screen");
    }
    if (scaleSlider)
        scaleSlider->onValueChanged.AddListener([this](float value) { OnScaleChanged(value); });
    if (screenResolutionDropdown) OnDropdownValueChanged(screenResolutionDropdown->Value());
}

void ScreenScaleResolution::OnDropdownValueChanged(int index) {
    // Index 2 and any index not listed below keep this width.
    int width = 1720;
    if (index == 0) width = 720;
    if (index == 1) width = 1280;
    if (index == 3) width = currentRes.width;
    Apply(width, engine::Presentation::Of(GetWorld()).GetScreen().FullScreen());
}

void ScreenScaleResolution::OnScaleChanged(float value) {
    // The value is stored before it is matched, so 0.5 is remembered although it changes no
    // resolution.
    if (engine::Preferences* preferences = engine::Preferences::Of(GetWorld()))
        preferences->SetFloat("ScreenScaleResolution", value);
    int width = 0;
    if (value == 0) width = 720;
    if (value == 1) width = 1280;
    if (value == 2) width = 1720;
    if (value == 3) width = currentRes.width;
    if (width == 0) return;  // other slider values choose nothing
    Apply(width, engine::Presentation::Of(GetWorld()).GetScreen().FullScreen());
}

void ScreenScaleResolution::SetScreenResolution(int width) {
    engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    // Takes the proportions of the current resolution, not of currentRes, and always asks for full
    // screen, where Apply is given the mode.
    const int height = HeightFor(width, {screen.Width(), screen.Height()});
    if (height > 0) screen.SetResolution(width, height, true);
}

void ScreenScaleResolution::Apply(int width, bool fullScreen) {
    const int height = HeightFor(width, currentRes);
    // Without a native height there is no aspect ratio: the resolution stays.
    if (height > 0)
        engine::Presentation::Of(GetWorld()).GetScreen().SetResolution(width, height, fullScreen);
}

}  // namespace game
