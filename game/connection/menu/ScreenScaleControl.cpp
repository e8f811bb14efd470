/*
 * Lowers the screen resolution once at start when the display is wider than the target width,
 * keeping the screen's proportions.
 */
#include "game/connection/menu/ScreenScaleControl.hpp"

#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/present/Presentation.hpp"

namespace game {

void ScreenScaleControl::Configure(const engine::FieldReader& fields) {
    fields.Read("targetWidth", targetWidth);
    fields.Read("targetHeight", targetHeight);
}

// Returns 0 for no change, also when a screen size is not positive, which avoids dividing by zero.
// For a 2560 wide display, a 2400 by 1080 screen and a target of 1280, the height is 576.
int ScreenScaleControl::CappedHeight(int displayWidth, int screenWidth, int screenHeight,
                                     int targetWidth) {
    if (displayWidth <= targetWidth || screenWidth <= 0 || screenHeight <= 0) return 0;
    double aspect = static_cast<double>(screenWidth) / screenHeight;
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(targetWidth / aspect));
}

void ScreenScaleControl::Apply(engine::Screen& screen) const {
    int height = CappedHeight(screen.NativeWidth(), screen.Width(), screen.Height(), targetWidth);
    if (height > 0) screen.SetResolution(targetWidth, height, true);
}

void ScreenScaleControl::Start() {
    Apply(engine::Presentation::Of(GetWorld()).GetScreen());
}

}  // namespace game
