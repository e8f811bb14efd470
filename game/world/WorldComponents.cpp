#include "game/world/WorldComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/FarmingSync.hpp"
#include "game/world/ForServerOnly.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/HealthCollector.hpp"
#include "game/world/ResourceBush.hpp"
#include "game/world/ResourceHealth.hpp"
#include "game/world/ResourceHealthManager.hpp"
#include "game/world/ResourceId.hpp"
#include "game/world/TreesHealthCollector.hpp"
#include "game/world/UniqueIdGenerator.hpp"

namespace game {

void RegisterWorldComponents(engine::ComponentTypes& types) {
    types.Register<GameManager>("GameManager");
    types.Register<ForServerOnly>("ForServerOnly");
    types.Register<ResourceHealthManager>("ResourceHealthManager");
    types.Register<GrassRenderingSystem>("GrassRenderingSystem");
    types.Register<ResourceBush>("ResourceBush");
    types.Register<ResourceHealth>("ResourceHealth");
    types.Register<ResourceId>("ResourceId");
    types.Register<FarmingSync>("FarmingSync");
    types.Register<UniqueIdGenerator>("UniqueIdGenerator");
    types.Register<HealthCollector>("HealthCollector");
    types.Register<TreesHealthCollector>("TreesHealthCollector");
}

}  // namespace game
