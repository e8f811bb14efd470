#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// A polyline in world space (a throw arc, a tracer), drawn as a flat ribbon facing the camera.
class LineRenderer : public Component {
public:
    float width = 0.05f;
    Color color = Color::White();

    void Configure(const FieldReader& fields) override;

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    const std::vector<Vec3>& Positions() const { return positions; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vec3> positions;
};

}  // namespace engine
