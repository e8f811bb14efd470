#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentTypes.hpp"
#include "engine/assets/SceneData.hpp"
#include "engine/assets/Template.hpp"

namespace engine {

// Every template (by asset key) and scene (by name) authored under the data folder:
//   templates/**/*.json  {"templates": [{"key": "...", "name": ..., "components": [...], ...}]}
//   scenes/*.json        {"name": "...", "objects": [{"template": "key", "position": [...]}, ...]}
// Loading checks every file completely, so a bad field stops the program at start, with the
// file and the field named. Read-only once loaded; worlds share one catalogue.
class AssetCatalogue {
public:
    explicit AssetCatalogue(ComponentTypes types) : types(std::move(types)) {}

    static std::shared_ptr<const AssetCatalogue> Load(const std::filesystem::path& dataFolder,
                                                      ComponentTypes types);

    // Adds the templates or scene of one document; `file` names it in errors.
    void AddTemplates(const nlohmann::json& document, const std::string& file);
    void AddScene(const nlohmann::json& document, const std::string& file);

    const Template* FindTemplate(std::string_view key) const;
    const SceneData* FindScene(std::string_view name) const;
    std::vector<std::string> TemplateKeys() const;
    const ComponentTypes& Types() const { return types; }

private:
    TemplateNode ParseNode(const nlohmann::json& node, const std::string& context,
                           bool allowTemplateKey) const;
    void CheckComponent(const TemplateNode::ComponentEntry& entry) const;

    ComponentTypes types;
    std::map<std::string, Template, std::less<>> templates;
    std::map<std::string, SceneData, std::less<>> scenes;
};

}  // namespace engine
