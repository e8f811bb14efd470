/*
 * Reads a ribbon's width, colour and points from authored fields, and lists the component with the
 * presentation while it is enabled.
 */
#include "engine/present/render/LineRenderer.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void LineRenderer::Configure(const FieldReader& fields) {
    fields.Read("width", width);
    ReadColor(fields, "color", color);
    std::vector<Vec3> points;
    // Points already set stay in place unless the field was read.
    if (fields.Read("positions", points)) positions = std::move(points);
}

void LineRenderer::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().lines.Add(*this);
}

void LineRenderer::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().lines.Remove(*this);
}

}  // namespace engine
