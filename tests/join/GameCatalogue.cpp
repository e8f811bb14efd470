#include "tests/join/GameCatalogue.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/app/GameComponents.hpp"

namespace game::testing {

engine::ComponentTypes GameComponentTypes() {
    return game::GameComponentTypes(ComponentSet::Server);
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
