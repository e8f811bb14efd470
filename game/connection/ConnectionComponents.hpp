#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "PlayerManager",
// "GameMultiplayerManager", "LoadingSceneManager", "ClientLoadingSequence".
void RegisterConnectionComponents(engine::ComponentTypes& types);

}  // namespace game
