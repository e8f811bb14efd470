/*
 * Ties the menu's component classes to the type names templates use, so a name changed here must
 * change in the templates too.
 */
#include "game/connection/menu/MenuComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/connection/menu/MainMenu.hpp"
#include "game/connection/menu/ScreenScaleControl.hpp"
#include "game/connection/menu/TargetFPS.hpp"

namespace game {

void RegisterMenuComponents(engine::ComponentTypes& types) {
    types.Register<MainMenu>("MainMenu");
    types.Register<TargetFPS>("TargetFPS");
    types.Register<ScreenScaleControl>("ScreenScaleControl");
}

}  // namespace game
