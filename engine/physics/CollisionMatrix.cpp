/*
 * Keeps one bit mask per layer and writes every change to both layers' rows, so the answer does
 * not depend on argument order.
 */
#include "engine/physics/CollisionMatrix.hpp"

namespace engine {

namespace {
constexpr int kHelperLayers[] = {
    Layers::PlayerManager,    Layers::ItemsPickUpChecker, Layers::BaseConnection,
    Layers::WallConnection,   Layers::CeilingConnection,  Layers::DoorConnection,
    Layers::StairsConnection,
};

bool Valid(int layer) {
    return layer >= 0 && layer < Layers::Count;
}
}  // namespace

CollisionMatrix::CollisionMatrix() {
    rows.fill(Layers::All);
    // Both loops run over the full list, so each helper layer is also cut off from itself.
    for (int a : kHelperLayers)
        for (int b : kHelperLayers) SetCollide(a, b, false);
}

bool CollisionMatrix::Collide(int a, int b) const {
    // A layer out of range meets nothing.
    return Valid(a) && Valid(b) && (rows[a] & Layers::Bit(b)) != 0;
}

void CollisionMatrix::SetCollide(int a, int b, bool value) {
    if (!Valid(a) || !Valid(b)) return;
    // Counts calls that alter no bit too; an equal version still proves the rows unchanged.
    ++version;
    if (value) {
        rows[a] |= Layers::Bit(b);
        rows[b] |= Layers::Bit(a);
    } else {
        rows[a] &= ~Layers::Bit(b);
        rows[b] &= ~Layers::Bit(a);
    }
}

Layers::Mask CollisionMatrix::MaskOf(int layer) const {
    return Valid(layer) ? rows[layer] : 0;
}

}  // namespace engine
