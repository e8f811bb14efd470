#include "game/containers/ContainerLookup.hpp"

#include "engine/core/Math.hpp"

namespace game {

bool ContainerLookup::InReach(const engine::GameObject& character, const engine::GameObject& object,
                              float reach) {
    // Centre-to-centre distance in three dimensions, limit included: a reach of 5 accepts anything
    // up to 8.
    return glm::distance(character.GetTransform().Position(), object.GetTransform().Position()) <=
           reach + ReachTolerance;
}

}  // namespace game
