/*
 * Ties component classes to the text names templates use for them; the names are plain strings, so
 * renaming a class does not change its name here.
 */
#include "game/core/CoreComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/core/NoticePanel.hpp"

namespace game {

void RegisterCoreComponents(engine::ComponentTypes& types) {
    types.Register<ClientInfo>("ClientInfo");
    types.Register<MyNetworkIdentity>("MyNetworkIdentity");
    types.Register<HUDMessage>("HUDMessage");
    types.Register<NoticePanel>("NoticePanel");
}

}  // namespace game
