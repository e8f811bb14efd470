#include "game/connection/ConnectionComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/connection/ClientLoadingSequence.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"

namespace game {

void RegisterConnectionComponents(engine::ComponentTypes& types) {
    types.Register<PlayerManager>("PlayerManager");
    types.Register<LoadingSceneManager>("LoadingSceneManager");
    types.Register<ClientLoadingSequence>("ClientLoadingSequence");
}

}  // namespace game
