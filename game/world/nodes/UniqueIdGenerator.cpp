/*
 * Hands out object ids from a counter kept in the world's statics, so each world counts
 * separately.
 */
#include "game/world/nodes/UniqueIdGenerator.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"

namespace game {

namespace {
struct Counter {
    std::int32_t lastAssignedId = -1;
};
}  // namespace

void UniqueIdGenerator::Configure(const engine::FieldReader& fields) {
    fields.Read("objId", objId);
}

std::int32_t& UniqueIdGenerator::LastAssignedId(engine::World& world) {
    return world.Statics<Counter>().lastAssignedId;
}

void UniqueIdGenerator::Reset() {
    // Incremented before use: the counter starts at -1, so the first Reset gives 0 and the next 1.
    objId = ++LastAssignedId(GetWorld());
}

}  // namespace game
