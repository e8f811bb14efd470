#pragma once

#include <optional>
#include <string>

namespace game {

// The version record: a missing key leaves its field without text.
struct GameData {
    std::string Description;
    std::string Version;
    std::string Url;

    // None when the body is not a JSON object of texts.
    static std::optional<GameData> Parse(const std::string& body);
};

}  // namespace game
