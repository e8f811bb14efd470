#include "game/accounts/AccountComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/accounts/InterAd.hpp"

namespace game {

void RegisterAccountComponents(engine::ComponentTypes& types) {
    types.Register<InterAd>("InterAd");
}

}  // namespace game
