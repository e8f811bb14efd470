/*
 * Offers the ring the character's position each frame after the updates, on the server only.
 */
#include "game/player/PoseHistory.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"

namespace game {

void PoseHistory::Awake() {
    world = &GetWorld();
}

void PoseHistory::LateUpdate() {
    if (!world->ServerActive()) return;
    Record(world->GetClock().Time(), GetTransform().Position());
}

void PoseHistory::Record(double time, const engine::Vec3& position) {
    // Spacing is 0.25 / 15, about 0.0167 s: with frames 0.01 s apart, every second one is kept.
    if (count > 0 && time - samples[newest].time < Spacing) return;
    newest = (newest + 1) % Capacity;
    samples[newest] = {time, position};
    if (count < Capacity) ++count;
}

}  // namespace game
