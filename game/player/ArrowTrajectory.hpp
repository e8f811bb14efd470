#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class LineRenderer;
}

namespace game {

// The drawn path of an arrow launched along the object's forward at `velocity`: `resolution`
// points over `maxTime` under the engine's gravity, each segment drawn up to the first obstacle
// on `collisionMask`, through the object's LineRenderer.
class ArrowTrajectory : public engine::Component {
public:
    float velocity = 50;
    int resolution = 30;
    float maxTime = 5;
    engine::Layers::Mask collisionMask = engine::Layers::DefaultRaycast;
    std::vector<engine::Vec3> trajectoryPoints;

    void Configure(const engine::FieldReader& fields) override;
    engine::Vec3 GetTrajectoryPoint(const engine::Vec3& initialPosition,
                                    const engine::Vec3& initialVelocity, float time) const;
    // The first obstacle on the segment, else `end`.
    engine::Vec3 GetCollisionPoint(const engine::Vec3& start, const engine::Vec3& end) const;
    void DrawLine();

protected:
    void Update() override;
};

}  // namespace game
