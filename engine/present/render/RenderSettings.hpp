#pragma once

#include "engine/present/Color.hpp"

namespace engine {

// The scene's look that is not tied to an object: sky, ambient light and fog.
struct RenderSettings {
    Color skyColor{0.55f, 0.7f, 0.9f, 1};
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = true;
    Color fogColor{0.62f, 0.72f, 0.85f, 1};
    float fogStart = 60;
    float fogEnd = 400;
};

}  // namespace engine
