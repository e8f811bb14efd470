/*
 * Reads the material from a nested object with its own reader, so that errors and unread keys are
 * checked inside "dMaterial"; without that field dMaterial stays untouched.
 */
#include "game/items/inventory/DefaultMaterial.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.hpp"

namespace game {

void DefaultMaterial::Configure(const engine::FieldReader& fields) {
    nlohmann::json raw;
    if (!fields.Read("dMaterial", raw)) return;
    if (!raw.is_object()) fields.Fail("dMaterial", "expected material fields");
    engine::FieldReader material(raw, "dMaterial");
    dMaterial.Configure(material);
    material.CheckAllRead();
}

}  // namespace game
