#pragma once

#include "engine/core/Component.hpp"

namespace engine {
class Screen;
}

namespace game {

// Caps the resolution of very wide displays at `targetWidth`, keeping the screen's aspect.
class ScreenScaleControl : public engine::Component {
public:
    int targetWidth = 1720;
    int targetHeight = 780;  // kept with the width; the height follows the aspect instead

    void Configure(const engine::FieldReader& fields) override;

    // The capped height for the screen, halves rounded to even; 0 when no cap applies.
    static int CappedHeight(int displayWidth, int screenWidth, int screenHeight, int targetWidth);
    void Apply(engine::Screen& screen) const;

protected:
    void Start() override;
};

}  // namespace game
