#include "game/ui/UiComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/ui/DeathPanelScript.hpp"

namespace game {

void RegisterUiComponents(engine::ComponentTypes& types) {
    types.Register<DeathPanelScript>("DeathPanelScript");
}

}  // namespace game
