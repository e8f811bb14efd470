#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/ui/Rect.hpp"

namespace engine {

// The root of a UI tree drawn over the screen. Its scale factor maps canvas units to pixels:
// a fixed `scaleFactor`, or, with a reference resolution, one that scales with the screen.
// Disabling the component hides and silences its whole tree.
class Canvas : public Component {
public:
    float scaleFactor = 1;
    Vec2 referenceResolution{0, 0};  // zero: use `scaleFactor`
    float matchWidthOrHeight = 0;    // 0 follows the width, 1 the height
    int sortingOrder = 0;            // higher draws later, on top

    void Configure(const FieldReader& fields) override;

    float ScaleFactor() const;
    bool IsRoot() const;
    // The whole canvas in its own units (the screen divided by the scale factor).
    Rect CanvasUnitsRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
