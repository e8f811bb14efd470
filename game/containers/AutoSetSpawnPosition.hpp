#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/world/tables/ObjectsToSpawn.hpp"

namespace game {

// An authoring tool: switched on in a scene with loot boxes placed by hand, it lists one
// spawn-list entry per box, with the template of the box's kind and its position. The game
// itself never reads the list.
class AutoSetSpawnPosition : public engine::Component {
public:
    // The box names whose entries get templates[0] to templates[3].
    static constexpr const char* BoxNames[] = {"Blue Oil Drum", "Yellow Oil Drum", "Supply Chest",
                                               "Military Crate"};

    // Authored field: "templates", the four box templates in the order of BoxNames.
    void Configure(const engine::FieldReader& fields) override;

    std::vector<ObjectsToSpawn> objectsToSpawn;
    std::vector<std::string> templates;

protected:
    void OnEnable() override;
};

}  // namespace game
