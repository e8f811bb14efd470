/*
 * Registers three menu components with the engine's type table, each under its own class name, in
 * a single call.
 */
#include "game/ui/MenuComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/ui/MainMenu.hpp"
#include "game/ui/ScreenScaleControl.hpp"
#include "game/ui/TargetFPS.hpp"

namespace game {

void RegisterMenuComponents(engine::ComponentTypes& types) {
    types.Register<MainMenu>("MainMenu");
    types.Register<TargetFPS>("TargetFPS");
    types.Register<ScreenScaleControl>("ScreenScaleControl");
}

}  // namespace game
