/*
 * Holds the ordered table of streamed kinds and finds an object's kind by asking each entry in
 * turn whether it matches. The first match wins, so position in the table decides between kinds
 * that would both accept an object.
 */
#include "game/connection/StreamedKinds.hpp"

#include "game/building/StreamedBlock.hpp"
#include "game/building/StreamedDeployable.hpp"
#include "game/building/StreamedDoor.hpp"
#include "game/building/StreamedLadder.hpp"
#include "game/containers/StreamedFurnace.hpp"
#include "game/containers/StreamedGrave.hpp"
#include "game/containers/StreamedLootBag.hpp"
#include "game/containers/StreamedLootBox.hpp"
#include "game/containers/StreamedRecycler.hpp"
#include "game/items/inventory/StreamedWorldItem.hpp"
#include "game/world/nodes/StreamedBush.hpp"

namespace game {

std::span<const StreamedKind* const> StreamedKinds() {
    // Static, so the returned span stays valid after the call. The general deployable must stay
    // behind the specific placement kinds, or it would take their objects.
    static constexpr const StreamedKind* kinds[] = {
        &kStreamedBlock,     &kStreamedGrave,  &kStreamedFurnace, &kStreamedLootBag,
        &kStreamedRecycler,  &kStreamedLadder, &kStreamedDoor,    &kStreamedDeployable,
        &kStreamedWorldItem, &kStreamedBush,   &kStreamedLootBox,
    };
    return kinds;
}

const StreamedKind* StreamedKindOf(std::string_view tag, int layer) {
    for (const StreamedKind* kind : StreamedKinds())
        if (kind->matches(tag, layer)) return kind;
    return nullptr;
}

}  // namespace game
