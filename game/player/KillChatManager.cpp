#include "game/player/KillChatManager.hpp"

namespace game {

void KillChatManager::AddNewKillMassage(const std::string& text) {
    killLines.push_back(text);
}

}  // namespace game
