#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ray.hpp"
#include "engine/present/Color.hpp"

namespace engine {

class World;

// A view into the scene from its object's transform (looking along its forward axis). The main
// camera is the enabled one tagged "MainCamera", else the first enabled one. Screen points are
// pixels, origin at the bottom-left, y up.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;         // half the view's height, in metres
    Color clearColor = Color::Clear();  // clear: the render settings' sky colour

    static Camera* Main(World& world);

    void Configure(const FieldReader& fields) override;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // x and y in screen pixels, z the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 ScreenSize() const;
};

}  // namespace engine
