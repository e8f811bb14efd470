/*
 * Fills a node's health component from its template, starting it at full health.
 */
#include "game/world/ResourceHealth.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void ResourceHealth::Configure(const engine::FieldReader& fields) {
    fields.Read("startHealth", startHealth);
    health = startHealth;
    fields.Read("name", name);
}

}  // namespace game
