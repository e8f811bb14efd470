#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace engine {
class World;
}

namespace game {

// Gives a node object an id of its own, counted per world from 0. Authored objects carry the id
// they were given; Reset hands out the next one.
class UniqueIdGenerator : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    // The last id handed out in `world`, -1 before the first.
    static std::int32_t& LastAssignedId(engine::World& world);
    void Reset();

    std::int32_t objId = 0;
};

}  // namespace game
