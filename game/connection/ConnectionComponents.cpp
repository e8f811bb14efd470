#include "game/connection/ConnectionComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/connection/PlayerManager.hpp"

namespace game {

void RegisterConnectionComponents(engine::ComponentTypes& types) {
    types.Register<PlayerManager>("PlayerManager");
}

}  // namespace game
