/*
 * Works out the scale between canvas units and pixels, and keeps the canvas registered with the
 * presentation's UI while it is enabled. The scale is computed from the current screen size on
 * each call, so a resize needs no notice.
 */
#include "engine/present/ui/Canvas.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void Canvas::Configure(const FieldReader& fields) {
    fields.Read("scaleFactor", scaleFactor);
    ReadVec2(fields, "referenceResolution", referenceResolution);
    fields.Read("matchWidthOrHeight", matchWidthOrHeight);
    fields.Read("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactor() const {
    // One side at zero or below is enough to choose the fixed factor, which also keeps the
    // divisions below from dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return scaleFactor;
    const Screen& screen = Presentation::Of(GetWorld()).GetScreen();
    float logWidth = std::log2(float(screen.Width()) / referenceResolution.x);
    float logHeight = std::log2(float(screen.Height()) / referenceResolution.y);
    // Blending logarithms makes opposite ratios cancel: a width ratio of 2 and a height ratio of
    // 0.5 with a match of 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

bool Canvas::IsRoot() const {
    // The walk starts at the parent, so the canvas does not find itself.
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Rect Canvas::CanvasUnitsRect() const {
    const Screen& screen = Presentation::Of(GetWorld()).GetScreen();
    float s = ScaleFactor();
    return {0, 0, float(screen.Width()) / s, float(screen.Height()) / s};
}

void Canvas::OnEnable() {
    Presentation::Of(GetWorld()).GetUi().AddCanvas(*this);
}

void Canvas::OnDisable() {
    Presentation::Of(GetWorld()).GetUi().RemoveCanvas(*this);
}

}  // namespace engine
