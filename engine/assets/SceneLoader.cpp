/*
 * Replaces the active scene and builds the new one over several frames. LoadScene clears the old
 * objects and records where to begin, then BeforeFrame makes up to objectsPerFrame entries each
 * time until none are left. The caller holds the same SceneLoad that BeforeFrame updates, and can
 * add completion callbacks to it after LoadScene returns.
 */
#include "engine/assets/SceneLoader.hpp"

#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/World.hpp"

namespace engine {

SceneLoader::SceneLoader(World& world) : world(world) {
    world.AddSystem(*this);
}

SceneLoader::~SceneLoader() {
    world.RemoveSystem(*this);
}

SceneLoader& SceneLoader::Of(World& world) {
    return world.Statics<SceneLoader>(world);
}

std::shared_ptr<SceneLoad> SceneLoader::LoadScene(std::string_view name) {
    const AssetCatalogue* catalogue = Assets::Of(world).Catalogue();
    const SceneData* scene = catalogue ? catalogue->FindScene(name) : nullptr;
    // An unknown name returns before anything is unloaded, so the active scene stays.
    if (!scene) {
        world.GetLog().Error("unknown scene '" + std::string(name) + "'");
        return nullptr;
    }
    world.UnloadSceneObjects(world.ActiveScene());
    world.SetActiveScene(++sceneCounter);
    activeName = scene->name;
    loading = scene;
    nextObject = 0;
    current = std::make_shared<SceneLoad>();
    current->name = scene->name;
    return current;
}

void SceneLoader::BeforeFrame(World&) {
    if (!loading) return;
    Assets& assets = Assets::Of(world);
    const std::size_t total = loading->objects.size();
    for (std::size_t made = 0; made < objectsPerFrame && nextObject < total; ++made) {
        const auto& entry = loading->objects[nextObject++];
        if (entry.templateKey.empty()) {
            Template inline_{entry.node.name, loading->file, entry.node};
            assets.Instantiate(inline_, nullptr, true);
        } else {
            assets.Instantiate(entry.templateKey, entry.node.position, entry.node.rotation);
        }
    }
    // With 10 objects at 4 per frame, progress goes 0.4, 0.8, 1. An empty scene avoids the
    // division and finishes on its first frame.
    current->progress = total ? static_cast<float>(nextObject) / total : 1.0f;
    if (nextObject < total) return;
    // Cleared before the callbacks, and `current` copied, so that a callback may call LoadScene
    // without its new load being overwritten here.
    loading = nullptr;
    auto finished = current;
    finished->isDone = true;
    for (auto& done : finished->completed) done();
    finished->completed.clear();
}

}  // namespace engine
