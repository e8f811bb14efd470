/*
 * Supplies the loading tests with the client's component types and one shared catalogue read from
 * the data directory.
 */
#include "tests/loading/LoadingData.hpp"

#include "game/app/GameComponents.hpp"

namespace game::test {

engine::ComponentTypes LoadingTypes() {
    return GameComponentTypes(ComponentSet::Client);
}

std::shared_ptr<const engine::AssetCatalogue> DataCatalogue() {
    static auto catalogue = engine::AssetCatalogue::Load(DataDir(), LoadingTypes());
    return catalogue;
}

}  // namespace game::test
