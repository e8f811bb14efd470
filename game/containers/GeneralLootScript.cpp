/*
 * Decides when a loot bag is used up and removes it from the world. Nothing here polls: the bag
 * goes only when CheckForEmptiness or DestroyObject is called.
 */
#include "game/containers/GeneralLootScript.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "game/core/WorldObjectStreaming.hpp"

namespace game {

void GeneralLootScript::Configure(const engine::FieldReader& fields) {
    fields.Read("assetReferenceName", assetReferenceName);
}

bool GeneralLootScript::IsEmpty() const {
    return std::ranges::all_of(loot, [](const SlotData& entry) { return entry.itemId == -1; });
}

void GeneralLootScript::CheckForEmptiness() {
    if (IsEmpty()) DestroyObject();
}

void GeneralLootScript::DestroyObject() {
    // Makes repeated calls harmless once removal has begun.
    if (GetGameObject().IsDestroying()) return;
    WorldObjectStreaming::Remove(GetWorld(), GetGameObject());
}

}  // namespace game
