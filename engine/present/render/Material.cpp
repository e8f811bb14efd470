/*
 * Fills a material from authored fields through the reader that its owner passes in.
 */
#include "engine/present/render/Material.hpp"

#include "engine/present/PresentFields.hpp"

namespace engine {

void Material::Configure(const FieldReader& fields) {
    ReadColor(fields, "color", color);
    fields.Read("texture", texture);
    fields.Read("unlit", unlit);
    fields.Read("shader", shader);
}

}  // namespace engine
