/*
 * Reads a loot box's name, current health and starting health from its BoxBreaker, and answers no
 * value for an object without one.
 */
#include "game/containers/LootBoxHealthReader.hpp"

#include "engine/core/GameObject.hpp"
#include "game/containers/BoxBreaker.hpp"

namespace game {

void LootBoxHealthReader::Awake() {
    LootBoxHealth::Install(*this, *this);
}

std::optional<LootBoxHealth::Reading> LootBoxHealthReader::Read(
    const engine::GameObject& object) const {
    const BoxBreaker* box = object.GetComponent<BoxBreaker>();
    if (!box) return std::nullopt;
    return Reading{box->name, box->health, box->startHealth};
}

}  // namespace game
