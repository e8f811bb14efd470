#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

// Walks its object along a route over the world's walkable grid at its speed, one frame at a
// time; its velocity is the last frame's movement per second.
class NavMeshAgent : public Component {
public:
    void Configure(const FieldReader& fields) override;

    // Plans a route from the object to `destination`; false (and standing still) when there is
    // none.
    bool SetDestination(const Vec3& destination);
    void ResetPath();
    bool HasPath() const { return next < path.size(); }
    const std::vector<Vec3>& Path() const { return path; }
    Vec3 Velocity() const { return velocity; }

    float speed = 3.5f;

protected:
    void Update() override;

private:
    std::vector<Vec3> path;
    std::size_t next = 0;
    Vec3 velocity{0};
};

}  // namespace engine
