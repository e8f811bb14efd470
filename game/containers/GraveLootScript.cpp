/*
 * Removes a grave from the world once its entries are all empty, using a routine that only the
 * server starts.
 */
#include "game/containers/GraveLootScript.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {

void GraveLootScript::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

bool GraveLootScript::IsEmpty() const {
    return std::ranges::all_of(itemsList, [](const SlotData& entry) { return entry.itemId == -1; });
}

void GraveLootScript::Start() {
    if (GetWorld().GetRole() == engine::World::Role::Server) StartRoutine(CheckForEmptiness());
}

engine::Routine GraveLootScript::CheckForEmptiness() {
    while (true) {
        // The wait comes before the test, so a grave whose list is still empty at Start has 2
        // seconds to be filled.
        co_await engine::WaitSeconds{CheckSeconds};
        if (!IsEmpty()) continue;
        WorldObjectStreaming::Remove(GetWorld(), GetGameObject());
        co_return;
    }
}

}  // namespace game
