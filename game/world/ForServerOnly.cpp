#include "game/world/ForServerOnly.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace game {

void ForServerOnly::Configure(const engine::FieldReader& fields) {
    fields.Read("newl", newl);
}

void ForServerOnly::Start() {
    engine::World& world = GetWorld();
    if (!world.ServerActive()) return;
    for (const std::string& name : newl)
        if (engine::GameObject* object = world.FindObject(name)) world.Destroy(object);
}

}  // namespace game
