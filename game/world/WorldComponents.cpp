#include "game/world/WorldComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/ForServerOnly.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/ResourceBush.hpp"
#include "game/world/ResourceHealthManager.hpp"

namespace game {

void RegisterWorldComponents(engine::ComponentTypes& types) {
    types.Register<GameManager>("GameManager");
    types.Register<ForServerOnly>("ForServerOnly");
    types.Register<ResourceHealthManager>("ResourceHealthManager");
    types.Register<GrassRenderingSystem>("GrassRenderingSystem");
    types.Register<ResourceBush>("ResourceBush");
}

}  // namespace game
