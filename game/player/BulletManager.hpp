#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MobileCharacterController;

// A bullet along a sampled ballistic path: it moves point to point at `speed`, a short ray ahead
// of it finds what it hits (the owner's hit effects for a player; nothing is reported), and it
// is gone 3 s after the path's end or once it falls below height 0.
class BulletManager : public engine::Component {
public:
    engine::Ref<MobileCharacterController> owner;
    int damage = 0;
    engine::Vec3 initialPosition{0};
    engine::Vec3 initialVelocity{0};
    float velocity = 50;
    int resolution = 60;
    float maxTime = 5;
    float speed = 10;
    std::vector<engine::Vec3> trajectoryPoints;
    int currentIndex = 0;
    engine::Layers::Mask otherLayers = engine::Layers::DefaultRaycast;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine DespawnBelowGround();
    engine::Routine DestroyLater();
    bool despawning = false;
};

}  // namespace game
