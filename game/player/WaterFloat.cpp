/*
 * Lifts the object to WaterHeight on any update that finds it lower, leaving x and z alone and
 * never pulling it down.
 */
#include "game/player/WaterFloat.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

void WaterFloat::Configure(const engine::FieldReader& fields) {
    fields.Read("WaterHeight", WaterHeight);
}

void WaterFloat::Update() {
    engine::Transform& own = GetTransform();
    const engine::Vec3 at = own.Position();
    if (at.y < WaterHeight) own.SetPosition({at.x, WaterHeight, at.z});
}

}  // namespace game
