#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Client: shows or hides the code lock model of a deployable copy; nothing when it has none.
void ShowCodeLock(engine::GameObject& object, bool shown);

}  // namespace game
