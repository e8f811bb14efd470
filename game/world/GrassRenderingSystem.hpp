#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Singleton.hpp"

namespace game {

// The grass around the local character, in its first form: the loading sequence hands it the
// character and starts it; drawing the grass comes with its own work.
class GrassRenderingSystem : public engine::Singleton<GrassRenderingSystem> {
public:
    void StartGrassRendering() { rendering = true; }
    bool IsRendering() const { return rendering; }

    engine::Ref<engine::GameObject> playerTransform;  // the local character

private:
    bool rendering = false;
};

}  // namespace game
