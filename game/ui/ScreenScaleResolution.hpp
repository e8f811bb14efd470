#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Dropdown;
class Slider;
}  // namespace engine

namespace game {

// Resolution presets: 720, 1280 or 1720 pixels wide, or the native width, at the native aspect
// ratio. Takes the settings screen's dropdown when there is a settings screen.
//   {"type": "ScreenScaleResolution", "scaleSlider": "Path/To/Slider",
//    "screenResolutionDropdown": "Path/To/Dropdown"}  (child paths, both optional)
class ScreenScaleResolution : public engine::Component {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
    };

    void Configure(const engine::FieldReader& fields) override;

    void OnDropdownValueChanged(int index);
    // Stores the value as "ScreenScaleResolution".
    void OnScaleChanged(float value);
    void SetScreenResolution(int width);

    // The height for `width` at the aspect of `reference`, in 32-bit floats, halves to even;
    // 0 when the reference has no height.
    static int HeightFor(int width, Resolution reference);

    engine::Ref<engine::Slider> scaleSlider;
    engine::Ref<engine::Dropdown> screenResolutionDropdown;
    Resolution currentRes;  // the display's native size when this woke

protected:
    void Awake() override;

private:
    void Apply(int width, bool fullScreen);

    std::string sliderPath;
    std::string dropdownPath;
};

}  // namespace game
