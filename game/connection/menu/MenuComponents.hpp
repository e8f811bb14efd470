#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes the menu's components available to templates: "MainMenu", "TargetFPS",
// "ScreenScaleControl".
void RegisterMenuComponents(engine::ComponentTypes& types);

}  // namespace game
