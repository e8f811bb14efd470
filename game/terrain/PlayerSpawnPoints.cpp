/*
 * Reads and writes the list of first-spawn points. Load and Parse differ only in where the JSON
 * comes from; both end in FromJson, so the same checks apply to each.
 */
#include "game/terrain/PlayerSpawnPoints.hpp"

#include "game/terrain/MapJson.hpp"

namespace game {

namespace {
// Built on the first call and then shared by every load and parse.
const MapJson& Json() {
    static const MapJson json(PlayerSpawnPoints::File);
    return json;
}

PlayerSpawnPoints FromJson(const nlohmann::json& root) {
    const MapJson& j = Json();
    const nlohmann::json& points = j.Field(root, "", "playersSpawnPoints");
    // An empty list is refused here, yet Serialize would write one, and its output would then not
    // load.
    if (!points.is_array() || points.empty())
        j.Fail("", "playersSpawnPoints", "is not a list of at least one point");
    PlayerSpawnPoints table;
    for (std::size_t i = 0; i < points.size(); ++i)
        table.playersSpawnPoints.push_back(
            j.Point(points[i], "point " + std::to_string(i), "playersSpawnPoints"));
    return table;
}
}  // namespace

PlayerSpawnPoints PlayerSpawnPoints::Load(const std::filesystem::path& mapDir) {
    return FromJson(Json().ReadFile(mapDir));
}

PlayerSpawnPoints PlayerSpawnPoints::Parse(const std::string& text) {
    return FromJson(Json().Parse(text));
}

// Points keep their order, one to a line, with no comma after the last as JSON requires.
std::string PlayerSpawnPoints::Serialize() const {
    std::string out = "{\n  \"playersSpawnPoints\": [\n";
    for (std::size_t i = 0; i < playersSpawnPoints.size(); ++i)
        out += "    " + MapJson::PointJson(playersSpawnPoints[i]).dump() +
               (i + 1 < playersSpawnPoints.size() ? ",\n" : "\n");
    out += "  ]\n}\n";
    return out;
}

}  // namespace game
