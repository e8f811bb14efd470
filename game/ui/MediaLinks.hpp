#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// The community links of the menu's buttons, opened in the system browser (https only).
//   {"type": "MediaLinks", "telegramURL": "https://...", "discordURL": "https://..."}
class MediaLinks : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    void OpenTelegramURL();
    void OpenDiscordURL();

    std::string telegramURL;  // the community's messenger channel
    std::string discordURL;   // the community's chat-server invite
};

}  // namespace game
