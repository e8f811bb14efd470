/*
 * Keeps enabled cameras in the render registry and converts between world space and screen pixels.
 * Both conversions build the same projection times view matrix from the current transform and
 * screen size, so one undoes the other for points in view. The screen's height must be above zero,
 * since it divides the width.
 */
#include "engine/present/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

// The first tagged camera wins; without one the first registered camera does, and null means there
// is none.
Camera* Camera::Main(World& world) {
    const auto& cameras = Presentation::Of(world).Renderers().cameras.Items();
    for (Camera* camera : cameras)
        if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::Configure(const FieldReader& fields) {
    fields.Read("fieldOfView", fieldOfView);
    fields.Read("nearClip", nearClip);
    fields.Read("farClip", farClip);
    fields.Read("orthographic", orthographic);
    fields.Read("orthographicSize", orthographicSize);
    ReadColor(fields, "clearColor", clearColor);
}

void Camera::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().cameras.Add(*this);
}

void Camera::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().cameras.Remove(*this);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Vec3 eye = t.Position();
    // Left-handed like the rest of the engine: +z forward, +x to the right on screen.
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

// Depth runs from -1 to 1, as OpenGL expects, and ScreenPointToRay relies on that range. In
// orthographic mode a size of 5 and an aspect of 2 show 20 by 10 metres.
Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::ScreenSize() const {
    const Screen& screen = Presentation::Of(GetWorld()).GetScreen();
    return {float(screen.Width()), float(screen.Height())};
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
    Vec2 size = ScreenSize();
    Mat4 inverse = glm::inverse(ProjectionMatrix(size.x / size.y) * ViewMatrix());
    // On a 1280 by 720 screen the point (960, 180) becomes (0.5, -0.5).
    Vec2 ndc = point / size * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
    Vec3 a = Vec3(nearPoint) / nearPoint.w, b = Vec3(farPoint) / farPoint.w;
    // The ray starts on the near plane, not at the camera's position.
    return {a, glm::normalize(b - a)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec2 size = ScreenSize();
    glm::vec4 clip = ProjectionMatrix(size.x / size.y) * ViewMatrix() * glm::vec4(world, 1);
    float depth = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    // In perspective w is the depth, so it is zero in the plane through the camera, where no
    // screen point exists. Behind the camera it is negative and mirrors x and y, so callers must
    // check the sign of z first.
    if (clip.w == 0) return {0, 0, depth};
    Vec2 ndc = Vec2(clip) / clip.w;
    if (orthographic) ndc = Vec2(clip);
    return {(ndc.x + 1) / 2 * size.x, (ndc.y + 1) / 2 * size.y, depth};
}

}  // namespace engine
