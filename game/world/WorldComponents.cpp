#include "game/world/WorldComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/ResourceBush.hpp"
#include "game/world/ResourceHealthManager.hpp"

namespace game {

void RegisterWorldComponents(engine::ComponentTypes& types) {
    types.Register<ResourceHealthManager>("ResourceHealthManager");
    types.Register<ResourceBush>("ResourceBush");
}

}  // namespace game
