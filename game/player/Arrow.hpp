#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
struct RaycastHit;
}

namespace game {

class MobileCharacterController;

// A flying arrow: it moves to the next point of its path each frame and is gone 4 s after it
// starts. Only the shooter's own arrow (with its controller set) tests for hits and reports
// them; it then sticks to what it hit and moves with it.
class Arrow : public engine::Component {
public:
    static constexpr double LifeSeconds = 4;

    engine::Ref<MobileCharacterController> mobileCharacterController;
    std::vector<engine::Vec3> trajectory;
    engine::Layers::Mask targetLayers = 0;
    int currentPointIndex = 0;
    bool isFlying = true;
    int damage = 0;
    int itemId = 0;

    void Initialize(std::vector<engine::Vec3> trajectoryPoints, engine::Layers::Mask layers,
                    int _damage, int _itemId);
    void InitializeForClients(std::vector<engine::Vec3> trajectoryPoints);
    // The shooter's hit test of one step; true on a hit.
    bool CheckCollision(const engine::Vec3& direction, float distance);
    void OnHit(const engine::RaycastHit& hit);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine DestroyLater();
};

}  // namespace game
