/*
 * Drops, measures and resets held messages; an entry counts only while listed and for the same
 * peer.
 */
#include "engine/net/OutgoingBatch.hpp"

namespace engine {

void OutgoingBatch::Discard(MessageFraming& framing) {
    // The sink ignores what it is given, so flushing just empties the framing.
    framing.Flush([](Channel, std::span<const std::uint8_t>) {});
}

void OutgoingBatch::Forget(std::uint32_t slot, std::uint32_t peer) {
    Entry& entry = entries[slot];
    if (entry.listed && entry.peer == peer) Discard(entry.framing);
}

std::size_t OutgoingBatch::Reliable(std::uint32_t slot, std::uint32_t peer) const {
    const Entry& entry = entries[slot];
    return entry.listed && entry.peer == peer ? entry.framing.Pending(Channel::Reliable) : 0;
}

void OutgoingBatch::Clear() {
    // Needs the slot list, so it runs before that is cleared.
    for (std::uint32_t slot : slots) entries[slot].listed = false;
    slots.clear();
    closes.clear();
}

}  // namespace engine
