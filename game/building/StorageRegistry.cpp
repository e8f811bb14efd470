/*
 * Keeps a world's storage boxes as raw pointers in a list held by that world's statics, which
 * GetStorages hands out by reference for the other two calls to edit in place.
 */
#include "game/building/StorageRegistry.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace game {

void StorageRegistry::RegisterStorage(engine::World& world, InStorageScript* box) {
    GetStorages(world).push_back(box);
}

void StorageRegistry::UnregisterStorage(engine::World& world, InStorageScript* box) {
    auto& storages = GetStorages(world);
    auto found = std::find(storages.begin(), storages.end(), box);
    if (found != storages.end()) storages.erase(found);
}

std::vector<InStorageScript*>& StorageRegistry::GetStorages(engine::World& world) {
    return world.Statics<Storages>().storages;
}

}  // namespace game
