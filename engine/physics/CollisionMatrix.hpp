#pragma once

#include <array>
#include <cstdint>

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
    // Grows with every change, for those who keep results of Collide.
    std::uint64_t Version() const { return version; }

private:
    std::array<Layers::Mask, Layers::Count> rows;
    std::uint64_t version = 0;
};

}  // namespace engine
