/*
 * Fills one table of component types by passing it through the registration function of each
 * engine and game module in turn. Both roles get the same simulation and game types; they differ
 * in the presentation types alone. The client gets the real ones, while the server gets the same
 * names bound to a placeholder, so one set of templates serves both.
 */
#include "game/app/GameComponents.hpp"

#include "engine/assets/IgnoredComponent.hpp"
#include "engine/navigation/NavigationComponents.hpp"
#include "engine/net/NetComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/present/PresentComponents.hpp"
#include "game/accounts/AccountComponents.hpp"
#include "game/accounts/signin/SignInComponents.hpp"
#include "game/building/BuildingComponents.hpp"
#include "game/connection/ConnectionComponents.hpp"
#include "game/connection/MyNetworkManagerComponents.hpp"
#include "game/connection/menu/MenuComponents.hpp"
#include "game/containers/ContainerComponents.hpp"
#include "game/core/CoreComponents.hpp"
#include "game/items/inventory/InventoryComponents.hpp"
#include "game/player/PlayerComponents.hpp"
#include "game/ui/UiComponents.hpp"
#include "game/world/WorldComponents.hpp"
#include "game/world/tiles/MapTileComponents.hpp"

namespace game {

engine::ComponentTypes GameComponentTypes(ComponentSet set) {
    // A module registered here, ahead of the role check, exists on both client and server.
    engine::ComponentTypes types;
    engine::RegisterNetComponents(types);
    engine::RegisterPhysicsComponents(types);
    engine::RegisterNavigationComponents(types);
    RegisterCoreComponents(types);
    RegisterConnectionComponents(types);
    RegisterPlayerComponents(types);
    RegisterInventoryComponents(types);
    RegisterWorldComponents(types);
    RegisterUiComponents(types);
    RegisterAccountComponents(types);
    RegisterSignInComponents(types);
    RegisterMapTileComponents(types);
    RegisterBuildingComponents(types);
    RegisterContainerComponents(types);
    RegisterNetManagerComponents(types);
    RegisterMenuComponents(types);

    if (set == ComponentSet::Client) {
        engine::RegisterPresentComponents(types);
        return types;
    }
    // The server fills a scratch table just to learn the presentation names, then registers each
    // in the real table as IgnoredComponent. A type added to RegisterPresentComponents is
    // therefore covered without a change here.
    engine::ComponentTypes presentation;
    engine::RegisterPresentComponents(presentation);
    for (const auto& name : presentation.Names()) types.Register<engine::IgnoredComponent>(name);
    return types;
}

}  // namespace game
