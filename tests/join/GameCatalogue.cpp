#include "tests/join/GameCatalogue.hpp"

#include <filesystem>

#include "game/app/GameComponents.hpp"

namespace game::test {

engine::ComponentTypes GameComponentTypes() {
    return game::GameComponentTypes(ComponentSet::Server);
}

std::shared_ptr<const engine::AssetCatalogue> GameCatalogue(const nlohmann::json& moreTemplates) {
    // The programs' own loading, copied so that a test's templates can join it.
    auto catalogue = std::make_shared<engine::AssetCatalogue>(*engine::AssetCatalogue::Load(
        std::filesystem::path(FH_SOURCE_DIR) / "data", GameComponentTypes()));
    if (!moreTemplates.is_null()) catalogue->AddTemplates(moreTemplates, "test templates");
    return catalogue;
}

}  // namespace game::test
