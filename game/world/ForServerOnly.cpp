#include "game/world/ForServerOnly.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {

void ForServerOnly::Configure(const engine::FieldReader& fields) {
    authored = fields.Read("newl", newl);
}

void ForServerOnly::Awake() {
    // A scene copy without its own list takes the one of the content tables.
    if (authored) return;
    if (const auto& tables = GetWorld().Statics<WorldContent>().tables)
        newl = tables->forServerOnlyNewl;
}

void ForServerOnly::Start() {
    engine::World& world = GetWorld();
    if (!world.ServerActive()) return;
    for (const std::string& name : newl)
        if (engine::GameObject* object = world.FindObject(name)) world.Destroy(object);
}

}  // namespace game
