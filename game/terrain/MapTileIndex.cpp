/*
 * Turns the text of tiles.json into a checked list of tiles and back again. Load reads the text
 * and hands it to Parse, which stops at the first bad value by throwing through Fail, so a
 * returned index is complete: one entry for each cell of the MapBounds grid. Entries keep the
 * order of the text, and MapTileSet::Load puts them in grid order. ForGrid goes from a cell to its
 * entry and checks nothing.
 */
#include "game/terrain/MapTileIndex.hpp"

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/ReadFileText.hpp"
#include "game/terrain/GroundLayer.hpp"
#include "game/terrain/MapBounds.hpp"
#include "game/terrain/MapTile.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
using nlohmann::json;

// Empty strings for the entry and field mark a fault of the whole file. Being noreturn, it lets
// callers go on without an else: Load dereferences `text` only when it holds a value.
[[noreturn]] void Fail(const std::string& entry, const std::string& field,
                       const std::string& detail) {
    throw TableError(MapTileIndex::File, entry, field, detail);
}

float Number(const json& node, const std::string& entry, const char* field) {
    if (!node.is_number()) Fail(entry, field, "is not a number");
    return node.get<float>();
}
}  // namespace

float MapTileIndex::Entry::CentreX() const {
    return originX + MapBounds::TileSize / 2;
}

float MapTileIndex::Entry::CentreZ() const {
    return originZ + MapBounds::TileSize / 2;
}

// Column 3, row 7 gives the key MapTile_03_07 and an origin three tile sizes from MinX and seven
// from MinZ. The padding is a minimum width, and 32 bytes hold the longest result: 8 characters,
// two 32-bit ints of up to 11, an underscore and the terminator.
MapTileIndex::Entry MapTileIndex::ForGrid(int ix, int iz) {
    char key[32];
    std::snprintf(key, sizeof key, "MapTile_%02d_%02d", ix, iz);
    return {key, MapBounds::MinX + MapBounds::TileSize * static_cast<float>(ix),
            MapBounds::MinZ + MapBounds::TileSize * static_cast<float>(iz),
            std::string("tiles/") + key + ".fht"};
}

MapTileIndex MapTileIndex::Load(const std::filesystem::path& mapDir) {
    const std::optional<std::string> text = engine::ReadFileText(mapDir / File);
    if (!text) Fail("", "", "cannot be read from " + mapDir.string());
    return Parse(*text);
}

MapTileIndex MapTileIndex::Parse(const std::string& text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail("", "", std::string("is not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("", "", "is not an object");
    // Only a JSON integer without a sign passes: -7 and 7.0 are both refused.
    if (!root.contains("seed") || !root["seed"].is_number_unsigned())
        Fail("", "seed", "is not a whole number");
    if (!root.contains("tiles") || !root["tiles"].is_array()) Fail("", "tiles", "is not a list");

    MapTileIndex index;
    index.seed = root["seed"].get<std::uint32_t>();
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < root["tiles"].size(); ++i) {
        const json& node = root["tiles"][i];
        std::string entry = "tile " + std::to_string(i);
        if (!node.is_object()) Fail(entry, "", "is not an object");
        Entry tile;
        // contains() has to come first in these tests, because operator[] on a const json object
        // is undefined for a missing key.
        if (!node.contains("key") || !node["key"].is_string()) Fail(entry, "key", "is not text");
        tile.key = node["key"].get<std::string>();
        // From here on errors name the tile by its key; until now they give its position, as in
        // "tile 3".
        entry = tile.key;
        if (!node.contains("origin") || !node["origin"].is_array() || node["origin"].size() != 2)
            Fail(entry, "origin", "is not two numbers");
        tile.originX = Number(node["origin"][0], entry, "origin");
        tile.originZ = Number(node["origin"][1], entry, "origin");
        if (!node.contains("file") || !node["file"].is_string()) Fail(entry, "file", "is not text");
        tile.file = node["file"].get<std::string>();

        // Every tile sits on the grid, once.
        float fx = (tile.originX - MapBounds::MinX) / MapBounds::TileSize;
        float fz = (tile.originZ - MapBounds::MinZ) / MapBounds::TileSize;
        // Negated so that NaN fails too, and placed before the casts because converting an
        // out-of-range float to int is undefined.
        if (!(fx >= 0 && fx < MapBounds::TilesX && fz >= 0 && fz < MapBounds::TilesZ))
            Fail(entry, "origin", "is not a corner of the tile grid");
        // The cast drops any fraction, so an origin half a tile off, fx = 3.5, gives ix = 3 and
        // fails the comparison below.
        int ix = static_cast<int>(fx);
        int iz = static_cast<int>(fz);
        if (fx != static_cast<float>(ix) || fz != static_cast<float>(iz))
            Fail(entry, "origin", "is not a corner of the tile grid");
        if (!seen.insert({ix, iz}).second) Fail(entry, "origin", "is given twice");
        std::filesystem::path file(tile.file);
        // Joining an absolute path to mapDir with `/` would discard mapDir.
        if (file.empty() || file.is_absolute() || tile.file.find("..") != std::string::npos)
            Fail(entry, "file", "is not a path inside the map folder");
        index.tiles.push_back(std::move(tile));
    }
    // No cell repeats and none lies off the grid, so the right count means every cell is filled;
    // MapTileSet::Load relies on this.
    if (index.tiles.size() != static_cast<std::size_t>(MapBounds::TilesX * MapBounds::TilesZ))
        Fail("", "tiles", "do not cover the map");
    return index;
}

// Parse ignores tileSize, samples, layerSamples, layers and each tile's centre, so editing them in
// the file changes nothing on loading. The text is assembled by hand to keep one tile per line.
std::string MapTileIndex::Serialize() const {
    json layers = json::array();
    for (const char* name : GroundLayerNames) layers.push_back(name);
    std::string out = "{\n";
    out += "  \"seed\": " + std::to_string(seed) + ",\n";
    out += "  \"tileSize\": " + json(MapBounds::TileSize).dump() + ",\n";
    out += "  \"samples\": " + std::to_string(MapTile::DefaultSamples) + ",\n";
    out += "  \"layerSamples\": " + std::to_string(MapTile::DefaultLayerSamples) + ",\n";
    out += "  \"layers\": " + layers.dump() + ",\n";
    out += "  \"tiles\": [\n";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Entry& t = tiles[i];
        json line = {{"key", t.key},
                     {"origin", {t.originX, t.originZ}},
                     {"centre", {t.CentreX(), t.CentreZ()}},
                     {"file", t.file}};
        out += "    " + line.dump() + (i + 1 < tiles.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace game
