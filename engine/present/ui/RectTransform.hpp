#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/ui/Rect.hpp"

namespace engine {

class Canvas;

// The layout of a UI element inside its parent's rectangle, with anchors and a pivot.
// Canvas units: origin at the canvas's bottom-left, y up; screen pixels are canvas units times
// the canvas's scale factor.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void Configure(const FieldReader& fields) override;

    // This element's rectangle given its parent's (both in canvas units).
    Rect RectIn(const Rect& parentRect) const;
    // The same under ancestors scaled by `inherited`. The object's own scale (x and y of its
    // transform) scales the element and everything under it about the pivot.
    Rect RectIn(const Rect& parentRect, Vec2 inherited) const;
    Vec2 Scale() const;
    // The turn of the object's transform about the screen's normal, in degrees counter-clockwise
    // about the pivot. It turns how the element itself is drawn; its children and its pointer
    // area lay out unturned.
    float Rotation() const;
    void SetRotation(float degrees);
    // The rectangle of whatever holds this element: the parent element, or the canvas.
    Rect ParentCanvasRect() const;
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    Vec2 Size() const { return CanvasRect().Size(); }

    // The root canvas above this element (null when it is not under one).
    Canvas* RootCanvas() const;
    float ScaleFactor() const;

    // Moves the element under `parent` so that it stays where it is on screen.
    void SetParentKeepingScreenRect(GameObject* parent);
    // Places the element so that its rectangle is `canvasRect` within its current parent.
    void SetCanvasRect(const Rect& canvasRect);
};

}  // namespace engine
