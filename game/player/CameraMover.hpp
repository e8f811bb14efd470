#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A camera flight: moves along its waypoints at a steady speed, turning towards the next, and
// starts over after the last.
class CameraMover : public engine::Component {
public:
    static constexpr float ArrivalDistance = 0.1f;

    void Configure(const engine::FieldReader& fields) override;
    // Replaces the waypoints and starts again at the first.
    void SetWaypoints(std::vector<engine::Ref<engine::GameObject>> newWaypoints);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float moveSpeed = 5;
    float rotationSpeed = 2;
    std::size_t currentWaypointIndex = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<std::string> waypointNames;  // scene objects by name
};

}  // namespace game
