#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/building/BuildingBlock.hpp"
#include "game/building/ICheckColliders.hpp"

namespace engine {
class Animator;
}

namespace game {

// The preview of a door and of a door frame; a placed door uses it to swing and to switch on its
// own colliders.
class Door : public BuildingBlock, public ICheckColliders {
public:
    static constexpr std::string_view IsOpened = "IsOpened";

    // Authored fields: those of BuildingBlock and "doorMeshColliders" (child paths).
    void Configure(const engine::FieldReader& fields) override;
    void CheckColliders() override;
    // Flips the animator's "IsOpened".
    void InvertDoorState();
    void TurnOnSeparateDoorColliders();

    engine::Ref<engine::Animator> _animator;
    std::vector<engine::Ref<engine::Collider>> _doorMeshColliders;

protected:
    void Awake() override;

private:
    std::vector<std::string> colliderPaths;
};

}  // namespace game
