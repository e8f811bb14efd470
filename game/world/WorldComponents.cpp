/*
 * Maps type names to component classes, so that a template entry such as {"type":
 * "GrassRenderingSystem"} can name the component it wants. The strings are the link to the
 * template data: changing one here means changing the templates that use it.
 */
#include "game/world/WorldComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/world/AutoDestroy.hpp"
#include "game/world/FarmingSync.hpp"
#include "game/world/ForServerOnly.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/GrassRenderingSystem.hpp"
#include "game/world/nodes/HealthCollector.hpp"
#include "game/world/nodes/ResourceBush.hpp"
#include "game/world/nodes/ResourceHealth.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/nodes/ResourceId.hpp"
#include "game/world/nodes/TreesHealthCollector.hpp"
#include "game/world/nodes/UniqueIdGenerator.hpp"

namespace game {

void RegisterWorldComponents(engine::ComponentTypes& types) {
    types.Register<AutoDestroy>("AutoDestroy");
    types.Register<GameManager>("GameManager");
    types.Register<ForServerOnly>("ForServerOnly");
    types.Register<ResourceHealthManager>("ResourceHealthManager");
    types.Register<GrassRenderingSystem>("GrassRenderingSystem");
    types.Register<ResourceBush>("ResourceBush");
    types.Register<ResourceHealth>("ResourceHealth");
    types.Register<ResourceId>("ResourceId");
    types.Register<FarmingSync>("FarmingSync");
    types.Register<UniqueIdGenerator>("UniqueIdGenerator");
    // Works with other types registered here: it takes ids from UniqueIdGenerator and full healths
    // from ResourceHealth, then appends the healths to a TreesHealthCollector if its own object
    // has one.
    types.Register<HealthCollector>("HealthCollector");
    types.Register<TreesHealthCollector>("TreesHealthCollector");
}

}  // namespace game
