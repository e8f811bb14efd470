/*
 * Reads and writes the resource node table. Load and Parse both pass their JSON to FromJson, which
 * builds the table row by row and throws at the first bad value, so a caller gets a whole table or
 * none. A row's place in the list is its identity, and the loader insists that the stored index
 * agrees with it.
 */
#include "game/terrain/ResourceNodeTable.hpp"

#include "game/terrain/MapJson.hpp"
#include "game/terrain/NodeKind.hpp"

namespace game {

namespace {
const MapJson& Json() {
    static const MapJson json(ResourceNodeTable::File);
    return json;
}

ResourceNodeTable FromJson(const nlohmann::json& root) {
    const MapJson& j = Json();
    const nlohmann::json& seed = j.Field(root, "", "seed");
    // Refuses negative numbers and fractions, 5.0 included.
    if (!seed.is_number_unsigned()) j.Fail("", "seed", "is not a whole number");
    const nlohmann::json& rows = j.Field(root, "", "nodes");
    if (!rows.is_array()) j.Fail("", "nodes", "is not a list");

    ResourceNodeTable table;
    table.seed = seed.get<std::uint32_t>();
    table.nodes.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const nlohmann::json& row = rows[i];
        std::string entry = "node " + std::to_string(i);
        ResourceNodeEntry node;
        const nlohmann::json& index = j.Field(row, entry, "listIndex");
        // The type test runs first, so get() sees integers only. The third row must say 2; a row
        // removed or moved by hand makes the next mismatched row fail.
        if (!index.is_number_integer() || index.get<long long>() != static_cast<long long>(i))
            j.Fail(entry, "listIndex", "differs from the row's position");
        node.listIndex = static_cast<int>(i);
        const nlohmann::json& key = j.Field(row, entry, "key");
        // Find's result is only tested against null; the row keeps its own copy of the key.
        if (!key.is_string() || !NodeKind::Find(key.get<std::string>()))
            j.Fail(entry, "key", "is not a known node template");
        node.key = key.get<std::string>();
        node.position = j.Point(j.Field(row, entry, "position"), entry, "position");
        node.yAngle = j.Yaw(j.Field(row, entry, "yAngle"), entry, "yAngle");
        node.startHealth = j.Number(j.Field(row, entry, "startHealth"), entry, "startHealth");
        // Zero is refused too. The value is not compared with the kind's own startHealth, so a row
        // may differ from it.
        if (node.startHealth <= 0) j.Fail(entry, "startHealth", "is not positive");
        table.nodes.push_back(std::move(node));
    }
    return table;
}
}  // namespace

ResourceNodeTable ResourceNodeTable::Load(const std::filesystem::path& mapDir) {
    return FromJson(Json().ReadFile(mapDir));
}

ResourceNodeTable ResourceNodeTable::Parse(const std::string& text) {
    return FromJson(Json().Parse(text));
}

// Writes each stored listIndex as it is, not the loop position: code that inserts, removes or
// reorders nodes must renumber them first, or FromJson will refuse the result.
std::string ResourceNodeTable::Serialize() const {
    std::string out = "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"nodes\": [\n";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ResourceNodeEntry& n = nodes[i];
        nlohmann::json line = {{"listIndex", n.listIndex},
                               {"key", n.key},
                               {"position", MapJson::PointJson(n.position)},
                               {"yAngle", MapJson::Hundredths(n.yAngle)},
                               {"startHealth", MapJson::Hundredths(n.startHealth)}};
        out += "    " + line.dump() + (i + 1 < nodes.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace game
