/*
 * Destroys the listed pieces with this component, because pieces parented elsewhere would
 * otherwise stay behind.
 */
#include "game/items/inventory/WearPieces.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace game {

void WearPieces::OnDestroy() {
    for (const engine::Ref<engine::GameObject>& piece : pieces)
        if (engine::GameObject* object = piece.Get()) GetWorld().Destroy(object);
}

}  // namespace game
