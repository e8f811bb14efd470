/*
 * Turns anchors, pivot, offset and size into rectangles, and back. CanvasRect climbs the parents
 * until a root canvas supplies a rectangle, then RectIn resolves each level on the way down.
 * Nothing is cached, so a changed ancestor shows in the next call, and each call costs a walk up
 * the hierarchy.
 */
#include "engine/present/ui/RectTransform.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/Canvas.hpp"

namespace engine {

void RectTransform::Configure(const FieldReader& fields) {
    ReadVec2(fields, "anchorMin", anchorMin);
    ReadVec2(fields, "anchorMax", anchorMax);
    ReadVec2(fields, "pivot", pivot);
    ReadVec2(fields, "anchoredPosition", anchoredPosition);
    ReadVec2(fields, "sizeDelta", sizeDelta);
}

Rect RectTransform::RectIn(const Rect& parent) const {
    return RectIn(parent, Vec2(1, 1));
}

// The anchors already follow the parent's size, so `inherited` scales only sizeDelta and
// anchoredPosition. With the default fields in a 200x100 parent at the origin, both anchors fall
// on (100, 50) and the result is 100x100 at (50, 0).
Rect RectTransform::RectIn(const Rect& parent, Vec2 inherited) const {
    Vec2 aMin = parent.Min() + anchorMin * parent.Size();
    Vec2 aMax = parent.Min() + anchorMax * parent.Size();
    Vec2 size = (aMax - aMin + sizeDelta * inherited) * Scale();
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition * inherited;
    Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::Scale() const {
    const Vec3 scale = GetGameObject().GetTransform().LocalScale();
    return {scale.x, scale.y};
}

float RectTransform::Rotation() const {
    const Quat turn = GetGameObject().GetTransform().LocalRotation();
    const Vec3 right = turn * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(right.y, right.x));
}

void RectTransform::SetRotation(float degrees) {
    GetGameObject().GetTransform().SetLocalRotation(EulerDegrees(0, 0, degrees));
}

namespace {

// The rectangle that the children of `object` lay out in.
Rect ContentRect(const GameObject* object) {
    // Running out of parents gives an empty rectangle; objects with neither a root canvas nor a
    // RectTransform are passed over.
    if (!object) return {};
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRoot())
        return canvas->CanvasUnitsRect();
    if (auto* rect = object->GetComponent<RectTransform>()) return rect->CanvasRect();
    return ContentRect(object->Parent());
}

}  // namespace

Rect RectTransform::ParentCanvasRect() const {
    return ContentRect(GetGameObject().Parent());
}

Rect RectTransform::CanvasRect() const {
    if (auto* canvas = GetGameObject().GetComponent<Canvas>(); canvas && canvas->IsRoot())
        return canvas->CanvasUnitsRect();
    return RectIn(ParentCanvasRect());
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    float s = ScaleFactor();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas, so the outermost one wins over nested ones.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

float RectTransform::ScaleFactor() const {
    Canvas* canvas = RootCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void RectTransform::SetParentKeepingScreenRect(GameObject* parent) {
    // This must be read before the parent changes, because CanvasRect is computed from the current
    // parent.
    Rect before = CanvasRect();
    GetGameObject().SetParent(parent);
    SetCanvasRect(before);
}

// Solves RectIn for sizeDelta and anchoredPosition, leaving anchors and pivot alone. At scale 1,
// with anchors spanning a 200-wide parent, a target width of 180 gives sizeDelta.x = -20.
void RectTransform::SetCanvasRect(const Rect& target) {
    Rect parent = ParentCanvasRect();
    Vec2 aMin = parent.Min() + anchorMin * parent.Size();
    Vec2 aMax = parent.Min() + anchorMax * parent.Size();
    sizeDelta = target.Size() - (aMax - aMin);
    Vec2 pivotPoint = target.Min() + target.Size() * pivot;
    anchoredPosition = pivotPoint - (aMin + (aMax - aMin) * pivot);
}

}  // namespace engine
