#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Server: removes a streamed deployable, loot bag, grave or world item: it leaves every
// player's streamed set (its copies are despawned), then it is destroyed on the network at
// the end of the frame.
void RemoveWorldObject(engine::GameObject& object);

}  // namespace game
