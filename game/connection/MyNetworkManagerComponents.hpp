#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes the network manager's and the lobby's components available to templates:
// "MyNetworkManager", "ServerListUpdater", and (until the loading panel's branch registers its
// own) "LoadingSceneManager".
void RegisterNetManagerComponents(engine::ComponentTypes& types);

}  // namespace game
