/*
 * Fills the scene part of the tables from one JSON object: template lists, start spawns, recycler
 * points and two lists of object names. The helpers turn a JSON list into a vector in the same
 * order. No error is caught here, so the first TableError ends the load and leaves the later
 * tables unfilled.
 */
#include "game/world/tables/SceneTableReader.hpp"

#include <string>
#include <vector>

#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableEntry.hpp"

namespace game {

namespace {
const char* const kFile = TableSources::GameFile;

// Names a list element in errors: "allWoodBlocks" and 2 give "allWoodBlocks[2]".
std::string Element(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// Keeps the list order, which matters for the blocks: a blueprint belongs to the wood block at the
// same index.
std::vector<NamedTemplate> ReadTemplates(TableEntry& root, const char* field) {
    std::vector<NamedTemplate> result;
    const auto& list = root.Array(field);
    for (std::size_t i = 0; i < list.size(); ++i) {
        TableEntry entry(kFile, Element(field, i), list[i]);
        // Braced initializers are evaluated left to right, so "name" is read before "template".
        result.push_back({entry.String("name"), entry.String("template")});
        entry.Finish();
    }
    return result;
}

// Takes the list already fetched, and uses `root` only to report an element that is not a string.
// That check comes before get, which would otherwise throw the JSON library's own exception
// instead of a TableError.
std::vector<std::string> ReadNames(TableEntry& root, const nlohmann::json& list,
                                   const char* field) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) root.Fail(Element(field, i), "must be a string");
        result.push_back(list[i].get<std::string>());
    }
    return result;
}
}  // namespace

void SceneTableReader::Load(const nlohmann::json& table, GameTables& tables) {
    TableEntry root(kFile, "", table);
    tables.allWoodBlocks = ReadTemplates(root, "allWoodBlocks");
    tables.allBlueprintBlocks = ReadTemplates(root, "allBlueprintBlocks");
    tables.placementObjects = ReadTemplates(root, "placementObjects");

    const auto& spawns = root.Array("objectsToSpawn");
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        TableEntry entry(kFile, Element("objectsToSpawn", i), spawns[i]);
        // stillSpawning is not read from the table and keeps its default of false.
        ObjectsToSpawn spawn;
        spawn.objectToSpawn = entry.String("objectToSpawn");
        spawn.spawnPoint = entry.Vec3("spawnPoint");
        entry.Finish();
        tables.objectsToSpawn.push_back(spawn);
    }

    const auto& points = root.Array("recyclerSpawnPoints");
    for (std::size_t i = 0; i < points.size(); ++i) {
        TableEntry entry(kFile, Element("recyclerSpawnPoints", i), points[i]);
        SpawnPoint point;
        point.position = entry.Vec3("position");
        // Only the yaw is authored, in degrees. The other two angles are 0, and the result is
        // stored as a quaternion.
        point.rotation = engine::EulerDegrees(0, entry.Float("yaw"), 0);
        entry.Finish();
        tables.recyclerSpawnPoints.push_back(point);
    }

    tables.recyclerTemplate = root.String("recyclerTemplate");
    tables.ForDestroyOnServer =
        ReadNames(root, root.Array("ForDestroyOnServer"), "ForDestroyOnServer");

    // The nested object needs an entry of its own, finished separately; `root` is finished last,
    // after all of its fields have been read.
    TableEntry serverOnly(kFile, "ForServerOnly", root.Object("ForServerOnly"));
    tables.forServerOnlyNewl = ReadNames(serverOnly, serverOnly.Array("newl"), "newl");
    serverOnly.Finish();
    root.Finish();
}

}  // namespace game
