/*
 * Keeps a broken box's remains on a client until they are no longer needed, checking once a second
 * and then destroying its own object.
 */
#include "game/containers/BrokenLootBox.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/core/MyNetworkIdentity.hpp"

namespace game {

void BrokenLootBox::Start() {
    StartRoutine(Watch());
}

engine::Routine BrokenLootBox::Watch() {
    while (!Done()) co_await engine::WaitSeconds{1};
    GetWorld().Destroy(&GetGameObject());
}

bool BrokenLootBox::Done() {
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    if (camera && glm::distance(camera->GetTransform().Position(), GetTransform().Position()) >
                      StreamingReach)
        return true;
    // The copy being replaced carries the same id and may still be found while it is being
    // destroyed; counting it would remove the remains at once.
    for (const MyNetworkIdentity* copy : world.FindObjectsOfType<MyNetworkIdentity>(true))
        if (copy->netId == boxNetId && !copy->GetGameObject().IsDestroying()) return true;
    return false;
}

}  // namespace game
