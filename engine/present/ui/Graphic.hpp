#pragma once

#include "engine/core/Component.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// Something drawn on a canvas. Only graphics with `raycastTarget` catch the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    bool CatchesPointer() const { return raycastTarget && Enabled(); }

protected:
    void ConfigureGraphic(const FieldReader& fields);
};

}  // namespace engine
