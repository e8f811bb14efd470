#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Client: lights or puts out a furnace copy's fire (its second child) and its sound (the copy's
// own).
void SetFurnaceFire(engine::GameObject& furnace, bool isOn);

}  // namespace game
