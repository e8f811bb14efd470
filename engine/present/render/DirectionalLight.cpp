/*
 * Reads the light's settings and keeps it in the render registry while it is enabled;
 * BuildRenderFrame uses only the first registered light and takes its direction from the object's
 * forward axis.
 */
#include "engine/present/render/DirectionalLight.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void DirectionalLight::Configure(const FieldReader& fields) {
    ReadColor(fields, "color", color);
    fields.Read("intensity", intensity);
    fields.Read("shadows", shadows);
}

void DirectionalLight::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().lights.Add(*this);
}

void DirectionalLight::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().lights.Remove(*this);
}

}  // namespace engine
