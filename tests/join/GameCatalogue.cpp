#include "tests/join/GameCatalogue.hpp"

#include "engine/net/NetComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "game/connection/ConnectionComponents.hpp"
#include "game/core/CoreComponents.hpp"
#include "game/items/ItemComponents.hpp"
#include "game/player/PlayerComponents.hpp"
#include "game/ui/UiComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace game::testing {

engine::ComponentTypes GameComponentTypes() {
    engine::ComponentTypes types;
    engine::RegisterNetComponents(types);
    engine::RegisterPhysicsComponents(types);
    RegisterCoreComponents(types);
    RegisterConnectionComponents(types);
    RegisterPlayerComponents(types);
    RegisterItemComponents(types);
    RegisterWorldComponents(types);
    RegisterUiComponents(types);
    return types;
}

std::shared_ptr<const engine::AssetCatalogue> GameCatalogue() {
    static const auto catalogue =
        engine::AssetCatalogue::Load(std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes());
    return catalogue;
}

}  // namespace game::testing
