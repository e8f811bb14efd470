#include "tests/loading/LoadingData.hpp"

#include "engine/present/PresentComponents.hpp"
#include "game/accounts/AccountComponents.hpp"
#include "game/connection/ConnectionComponents.hpp"
#include "game/core/CoreComponents.hpp"
#include "game/ui/UiComponents.hpp"
#include "game/world/MapTileComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace game::test {

void RegisterLoadingTypes(engine::ComponentTypes& types) {
    engine::RegisterPresentComponents(types);
    RegisterCoreComponents(types);
    RegisterConnectionComponents(types);
    RegisterAccountComponents(types);
    RegisterUiComponents(types);
    RegisterWorldComponents(types);
    RegisterMapTileComponents(types);
}

engine::ComponentTypes LoadingTypes() {
    engine::ComponentTypes types;
    RegisterLoadingTypes(types);
    return types;
}

std::shared_ptr<const engine::AssetCatalogue> DataCatalogue() {
    static auto catalogue = engine::AssetCatalogue::Load(DataDir(), LoadingTypes());
    return catalogue;
}

}  // namespace game::test
