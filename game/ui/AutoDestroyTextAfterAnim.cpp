/*
 * Destroys its own object through the world when the animation event bound in Awake arrives.
 */
#include "game/ui/AutoDestroyTextAfterAnim.hpp"

#include "engine/core/World.hpp"

namespace game {

void AutoDestroyTextAfterAnim::Awake() {
    BindEvent("QQQQQQQQQQQQQ", [this](const engine::EventArgs&) { QQQQQQQQQQQQQ(); });
}

void AutoDestroyTextAfterAnim::QQQQQQQQQQQQQ() {
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
