#include "game/containers/ContainerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/InFurnaceScript.hpp"
#include "game/containers/MainOpener.hpp"

namespace game {

void RegisterContainerComponents(engine::ComponentTypes& types) {
    types.Register<GraveLootScript>("GraveLootScript");
    types.Register<GeneralLootScript>("GeneralLootScript");
    types.Register<InFurnaceScript>("InFurnaceScript");
    types.Register<BoxBreaker>("BoxBreaker");
    types.Register<GraveOpener>("GraveOpener");
    types.Register<MainOpener>("MainOpener");
}

}  // namespace game
