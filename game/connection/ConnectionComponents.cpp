/*
 * Ties each connection component class to the name under which templates ask for it. The strings
 * are the lookup keys, so renaming one here breaks the templates that use the old name.
 */
#include "game/connection/ConnectionComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"

namespace game {

void RegisterConnectionComponents(engine::ComponentTypes& types) {
    types.Register<PlayerManager>("PlayerManager");
    types.Register<ClientLoadingSequence>("ClientLoadingSequence");
    types.Register<GameMultiplayerManager>("GameMultiplayerManager");
    types.Register<LoadingSceneManager>("LoadingSceneManager");
}

}  // namespace game
