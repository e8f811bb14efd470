#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/tools/IconPainter.hpp"

namespace game {

// The authored UI pictures: the on-screen controls, the compass strip, the map pieces and the
// items' pictures (ItemIcons) and the skins' icons (SkinSet), each a texture key under
// data/present/textures and the shapes that draw it.
struct IconSet {
    struct Icon {
        std::string key;
        int width = 128, height = 128;
        std::function<void(IconPainter&)> draw;
    };

    static std::vector<Icon> All();

    // Where on the compass strip (0..1 across) the heading `degrees` lies: the strip starts at
    // the heading that the camera faces when its left edge shows, 90 degrees to the left of
    // the character's compass offset of 160 (the visible half spans 180 degrees).
    static float CompassX(float degrees);
};

}  // namespace game
