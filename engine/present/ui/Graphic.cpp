/*
 * Reads the colour and pointer flag that graphics share, for subclasses to call while configuring.
 */
#include "engine/present/ui/Graphic.hpp"

#include "engine/present/PresentFields.hpp"

namespace engine {

void Graphic::ConfigureGraphic(const FieldReader& fields) {
    ReadColor(fields, "color", color);
    fields.Read("raycastTarget", raycastTarget);
}

}  // namespace engine
