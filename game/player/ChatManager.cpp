#include "game/player/ChatManager.hpp"

namespace game {

void ChatManager::NewMessage(const std::string& username, const std::string& message) {
    lines.push_back(username + ": " + message);
}

}  // namespace game
