/*
 * Reads the version record from JSON text, giving a whole record or none.
 */
#include "game/connection/menu/GameData.hpp"

#include <nlohmann/json.hpp>

namespace game {

std::optional<GameData> GameData::Parse(const std::string& body) {
    // With exceptions off, malformed text gives a value that is not an object.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    GameData data;
    for (auto [key, field] : {std::pair{"Description", &data.Description},
                              std::pair{"Version", &data.Version}, std::pair{"Url", &data.Url}}) {
        auto found = json.find(key);
        // Null counts as missing, but a number under "Version" rejects the whole record.
        if (found == json.end() || found->is_null()) continue;
        if (!found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    return data;
}

}  // namespace game
