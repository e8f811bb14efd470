#pragma once

#include <array>

#include "engine/core/Layers.hpp"

namespace engine {

// Which physics layers meet: trigger contacts, the character controller and rigid bodies obey it;
// queries use their own layer masks. By default every layer meets every other, except the helper
// volumes: the five connection-point layers, "PlayerManager" (the streaming volume) and
// "ItemsPickUpChecker" (the pick-up volume) ignore one another and themselves, so that each of
// them sees only world objects.
class CollisionMatrix {
public:
    CollisionMatrix();

    bool Collide(int a, int b) const;
    void SetCollide(int a, int b, bool value);
    // The layers that `layer` meets.
    Layers::Mask MaskOf(int layer) const;

private:
    std::array<Layers::Mask, Layers::Count> rows;
};

}  // namespace engine
