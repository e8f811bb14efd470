/*
 * Converts the bush table between JSON and memory. Load and Parse both end in FromJson, which
 * checks the seed, the template key and then each row, throwing at the first bad value. Serialize
 * writes the same three fields back.
 */
#include "game/terrain/BushTable.hpp"

#include "game/terrain/MapJson.hpp"

namespace game {

namespace {
// One shared helper, built on first use, that puts the table's file name into each error.
const MapJson& Json() {
    static const MapJson json(BushTable::File);
    return json;
}

BushTable FromJson(const nlohmann::json& root) {
    const MapJson& j = Json();
    const nlohmann::json& seed = j.Field(root, "", "seed");
    // The unsigned test refuses negative and fractional seeds alike.
    if (!seed.is_number_unsigned()) j.Fail("", "seed", "is not a whole number");
    const nlohmann::json& templ = j.Field(root, "", "nettleServerTemplate");
    // Only the one known template key is accepted, which is why the loaded table can keep its
    // default.
    if (!templ.is_string() || templ.get<std::string>() != BushTable::NettleTemplate)
        j.Fail("", "nettleServerTemplate", "is not the nettle template");
    const nlohmann::json& rows = j.Field(root, "", "bushes");
    if (!rows.is_array()) j.Fail("", "bushes", "is not a list");

    BushTable table;
    table.seed = seed.get<std::uint32_t>();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are named by zero-based index in errors, so the first is "bush 0".
        std::string entry = "bush " + std::to_string(i);
        BushEntry bush;
        bush.position = j.Point(j.Field(rows[i], entry, "position"), entry, "position");
        bush.yAngle = j.Yaw(j.Field(rows[i], entry, "yAngle"), entry, "yAngle");
        table.bushes.push_back(bush);
    }
    return table;
}
}  // namespace

BushTable BushTable::Load(const std::filesystem::path& mapDir) {
    return FromJson(Json().ReadFile(mapDir));
}

BushTable BushTable::Parse(const std::string& text) {
    return FromJson(Json().Parse(text));
}

std::string BushTable::Serialize() const {
    std::string out = "{\n  \"seed\": " + std::to_string(seed) + ",\n";
    out += "  \"nettleServerTemplate\": " + nlohmann::json(nettleServerTemplate).dump() + ",\n";
    out += "  \"bushes\": [\n";
    for (std::size_t i = 0; i < bushes.size(); ++i) {
        nlohmann::json line = {{"position", MapJson::PointJson(bushes[i].position)},
                               {"yAngle", MapJson::Hundredths(bushes[i].yAngle)}};
        // One bush per line, with a comma after all but the last, as JSON allows no trailing
        // comma.
        out += "    " + line.dump() + (i + 1 < bushes.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace game
