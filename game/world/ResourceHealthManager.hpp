#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class World;
}

namespace game {

// The keeper of the resource node table, in its first form on the client: the loading sequence
// hands it the character and starts the first node load, which has no nodes to load yet and
// ends at once. The node table, the passes and the node states come with their own work.
class ResourceHealthManager : public engine::Component {
public:
    static ResourceHealthManager* Instance(engine::World& world);

    // The first loading pass over the nodes near `targetCharacter`.
    void StartFirstUpdate();

    engine::Ref<engine::GameObject> targetCharacter;  // client: the local character
    bool theFirstLoadOfResourcesIsComplete = false;

protected:
    void Awake() override;
};

}  // namespace game
