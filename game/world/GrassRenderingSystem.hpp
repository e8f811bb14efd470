#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Ref.hpp"

namespace game {

// The grass around the local character, in its first form: the loading sequence hands it the
// character and starts it; drawing the grass comes with its own work.
class GrassRenderingSystem : public engine::Component {
public:
    // The last copy that woke, or null.
    static GrassRenderingSystem* Instance(engine::World& world) {
        return engine::LastWoken<GrassRenderingSystem>::Instance(world);
    }

    // The real system buckets its grass again and starts a new update loop each time.
    void StartGrassRendering() { ++renderingStarts; }

    engine::Ref<engine::GameObject> playerTransform;  // the local character
    int renderingStarts = 0;

protected:
    void Awake() override { engine::LastWoken<GrassRenderingSystem>::Claim(*this); }
};

}  // namespace game
