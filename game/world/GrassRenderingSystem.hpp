#pragma once

#include "engine/core/Ref.hpp"
#include "engine/core/Singleton.hpp"

namespace game {

// The grass around the local character, in its first form: the loading sequence hands it the
// character and starts it; drawing the grass comes with its own work.
class GrassRenderingSystem : public engine::Singleton<GrassRenderingSystem> {
public:
    // The real system buckets its grass again and starts a new update loop each time.
    void StartGrassRendering() { ++renderingStarts; }

    engine::Ref<engine::GameObject> playerTransform;  // the local character
    int renderingStarts = 0;
};

}  // namespace game
