#pragma once

#include <string>

#include "engine/present/ui/Graphic.hpp"
#include "engine/present/ui/Rect.hpp"

namespace engine {

// A coloured rectangle, optionally showing a sprite (a texture by key), part of a texture
// (`uvRect`), and filled only up to `fillAmount`.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical };

    std::string sprite;  // texture key; empty draws the plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    Rect uvRect{0, 0, 1, 1};

    void Configure(const FieldReader& fields) override;
};

}  // namespace engine
