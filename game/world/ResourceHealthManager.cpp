#include "game/world/ResourceHealthManager.hpp"

#include "engine/core/World.hpp"

namespace game {

namespace {

struct InstanceSlot {
    engine::Ref<ResourceHealthManager> instance;
};

}  // namespace

ResourceHealthManager* ResourceHealthManager::Instance(engine::World& world) {
    ResourceHealthManager* instance = world.Statics<InstanceSlot>().instance.Get();
    return instance && !instance->IsDestroyed() ? instance : nullptr;
}

void ResourceHealthManager::Awake() {
    GetWorld().Statics<InstanceSlot>().instance = this;
}

void ResourceHealthManager::StartFirstUpdate() {
    theFirstLoadOfResourcesIsComplete = true;
}

}  // namespace game
