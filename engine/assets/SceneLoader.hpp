#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/SceneLoad.hpp"
#include "engine/core/WorldSystem.hpp"

namespace engine {

struct SceneData;
class World;

// Loads scenes by name in place of the active one: the old scene's objects go (except those
// kept across scenes), then the new scene's objects are made a few per frame, with progress.
class SceneLoader : public WorldSystem {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader() override;
    static SceneLoader& Of(World& world);

    // Null (and an error logged) for a scene the catalogue does not have.
    std::shared_ptr<SceneLoad> LoadScene(std::string_view name);
    const std::string& ActiveSceneName() const { return activeName; }
    // A scene's objects are still being made.
    bool IsLoading() const { return loading != nullptr; }
    void SetObjectsPerFrame(std::size_t value) { objectsPerFrame = value ? value : 1; }

    void BeforeFrame(World& world) override;

private:
    World& world;
    std::string activeName;
    const SceneData* loading = nullptr;
    std::shared_ptr<SceneLoad> current;
    std::size_t nextObject = 0;
    std::size_t objectsPerFrame = 4;
    int sceneCounter = 0;
};

}  // namespace engine
