#include "tests/join/GameCatalogue.hpp"

#include "game/app/GameComponents.hpp"

namespace game::testing {

engine::ComponentTypes GameComponentTypes() {
    return game::GameComponentTypes(ComponentSet::Server);
}

std::shared_ptr<const engine::AssetCatalogue> GameCatalogue() {
    static const auto catalogue =
        engine::AssetCatalogue::Load(std::string(FH_SOURCE_DIR) + "/data", GameComponentTypes());
    return catalogue;
}

}  // namespace game::testing
