/*
 * Brings an existing node table back in line with the node templates. ResetFile reads the JSON,
 * Reset rewrites each row's index and start health using StartHealth, and the generator's
 * WriteNodes saves the result. The edited JSON passes through the table's own parser before it is
 * written.
 */
#include "apps/tools/NodeHealthReset.hpp"

#include <optional>
#include <string>

#include "apps/tools/NodeGenerator.hpp"
#include "engine/assets/FieldReader.hpp"
#include "game/app/GameComponents.hpp"
#include "game/terrain/MapJson.hpp"
#include "game/world/nodes/ResourceHealth.hpp"

namespace game {

namespace {

// The full health the template's ResourceHealth starts with, none without one.
std::optional<float> StartHealth(const engine::AssetCatalogue& templates, const std::string& key) {
    const engine::Template* found = templates.FindTemplate(key);
    if (!found) return std::nullopt;
    // Only the components on the template's root are searched, and the first ResourceHealth
    // decides.
    for (const engine::TemplateNode::ComponentEntry& entry : found->root.components) {
        if (entry.type != "ResourceHealth") continue;
        // Configure only reads fields, so a detached copy gives the authored value.
        ResourceHealth health;
        health.Configure(engine::FieldReader(entry.fields, entry.context));
        return health.startHealth;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<const engine::AssetCatalogue> NodeHealthReset::LoadCatalogue(
    const std::filesystem::path& dataFolder) {
    return engine::AssetCatalogue::Load(dataFolder, GameComponentTypes(ComponentSet::Server));
}

ResourceNodeTable NodeHealthReset::Reset(nlohmann::json table,
                                         const engine::AssetCatalogue& templates) {
    const MapJson json(ResourceNodeTable::File);
    // The order of the tests matters: indexing a JSON object by a missing key would insert a null
    // there, so contains comes first.
    if (!table.is_object() || !table.contains("nodes") || !table["nodes"].is_array())
        json.Fail("", "nodes", "is not a list");
    nlohmann::json& rows = table["nodes"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        nlohmann::json& row = rows[i];
        const std::string entry = "node " + std::to_string(i);
        const nlohmann::json& key = json.Field(row, entry, "key");
        const std::optional<float> health =
            key.is_string() ? StartHealth(templates, key.get<std::string>()) : std::nullopt;
        // Fail throws, so the health read below always has a value. A key that is not a string
        // ends up here too.
        if (!health) json.Fail(entry, "key", "names no node template with a ResourceHealth");
        row["listIndex"] = i;
        row["startHealth"] = *health;
    }
    // The table's own checks (known kinds, positions on the map, yaws) still hold.
    return ResourceNodeTable::Parse(table.dump());
}

void NodeHealthReset::ResetFile(const engine::AssetCatalogue& templates,
                                const std::filesystem::path& mapDir) {
    // The whole reset finishes before WriteNodes is called, so a bad row throws while the file on
    // disk is still as it was.
    const MapJson json(ResourceNodeTable::File);
    NodeGenerator::WriteNodes(Reset(json.ReadFile(mapDir), templates), mapDir);
}

}  // namespace game
