// The hub's chat relay.
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/player/ChatManager.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

// Sends the line without checking any cool-down: TakeChatTurn is a separate call, so a caller that
// wants the limit must win a turn there first.
void GameMultiplayerManager::SendMessageToClients(const std::string& username,
                                                  const std::string& message) {
    if (!engine::RoleGuard::Server(GetWorld(),
                                   "void GameMultiplayerManager::SendMessageToClients(string, "
                                   "string)"))
        return;
    SendRpc(&GameMultiplayerManager::RpcGlobalSendNewMessage, username, message);
}

// Tests and takes the turn in one call, so a true result must be followed by the line it was asked
// for. An account with no entry yet passes at once.
bool GameMultiplayerManager::TakeChatTurn(const std::string& accountId) {
    const double now = GetWorld().GetClock().Time();
    const auto last = lastChatLineAt.find(accountId);
    // The jitter shortens the wait, so a line that arrives slightly early by this clock still
    // passes.
    if (last != lastChatLineAt.end() &&
        now - last->second < ChatManager::CooldownSeconds - ChatManager::CooldownJitter)
        return false;
    // A refused line returns before this stamp, so repeated tries don't lengthen the wait.
    lastChatLineAt[accountId] = now;
    return true;
}

void GameMultiplayerManager::RpcGlobalSendNewMessage(const std::string& username,
                                                     const std::string& message) {
    const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    engine::GameObject* own = chunks ? chunks->character.Get() : nullptr;
    if (ChatManager* chat = own ? own->GetComponent<ChatManager>() : nullptr)
        chat->NewMessage(username, message);
}

}  // namespace game
