/*
 * Answers asset lookups through a task posted to the world, so the completion does not run inside
 * the load call itself.
 */
#include "engine/present/AssetLoads.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

const char* AssetLoads::StatusName(Status status) {
    return status == Status::Succeeded ? "Succeeded" : "Failed";
}

void AssetLoads::LoadTexture(World& world, std::string_view key, Ref<Component> requester,
                             std::function<void(Status)> done) {
    // The key is copied because the caller's view may be gone when the task runs; the requester is
    // checked then, not now.
    world.Post([&world, key = std::string(key), requester, done = std::move(done)] {
        if (!requester.Get()) return;
        const bool found = Presentation::Of(world).Textures().Contains(key);
        done(found ? Status::Succeeded : Status::Failed);
    });
}

void AssetLoads::LoadMaterial(World& world, std::string_view key, Ref<Component> requester,
                              std::function<void(Status, const Material&)> done) {
    world.Post([&world, key = std::string(key), requester, done = std::move(done)] {
        if (!requester.Get()) return;
        const Material* found = Presentation::Of(world).Materials().Find(key);
        // The material passed is a temporary copy, so a completion must copy it to keep it.
        done(found ? Status::Succeeded : Status::Failed, found ? *found : Material());
    });
}

}  // namespace engine
