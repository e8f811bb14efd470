#include "tests/join/GameCatalogue.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/net/NetComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "game/building/BuildingComponents.hpp"
#include "game/connection/ConnectionComponents.hpp"
#include "game/containers/ContainerComponents.hpp"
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
    RegisterBuildingComponents(types);
    RegisterContainerComponents(types);
    return types;
}

std::shared_ptr<const engine::AssetCatalogue> GameCatalogue(const nlohmann::json& moreTemplates) {
    auto catalogue = std::make_shared<engine::AssetCatalogue>(GameComponentTypes());
    const std::filesystem::path folder = std::filesystem::path(FH_SOURCE_DIR) / "data/templates";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        catalogue->AddTemplates(nlohmann::json::parse(in), file.string());
    }
    if (!moreTemplates.is_null()) catalogue->AddTemplates(moreTemplates, "test templates");
    return catalogue;
}

}  // namespace game::testing
