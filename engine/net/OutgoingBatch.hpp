#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/MessageFraming.hpp"

namespace engine {

// What the game thread hands the network thread at a flush: each peer's framed messages since
// the last handover, by the peer's slot, and the closes asked for meanwhile. A batch is cleared
// and handed back empty, keeping its storage, so that steady traffic allocates nothing.
class OutgoingBatch {
public:
    struct Entry {
        std::uint32_t peer = 0;  // whose messages the framing holds
        bool listed = false;     // on the slot list
        MessageFraming framing;
    };
    struct Close {
        std::uint32_t peer = 0;
        bool drop = false;  // at once, rather than after what was sent before
    };

    explicit OutgoingBatch(std::size_t slotCount) : entries(slotCount) {}

    // The slot's framing for messages to `peer`; what it held for an earlier peer is dropped.
    // Asked once per message and recipient, hence here.
    MessageFraming& To(std::uint32_t slot, std::uint32_t peer) {
        Entry& entry = entries[slot];
        if (!entry.listed) {
            entry.listed = true;
            slots.push_back(slot);
        } else if (entry.peer != peer) {
            Discard(entry.framing);
        }
        entry.peer = peer;
        return entry.framing;
    }
    // Drops what the batch holds for the peer.
    void Forget(std::uint32_t slot, std::uint32_t peer);
    // Reliable bytes held for the peer.
    std::size_t Reliable(std::uint32_t slot, std::uint32_t peer) const;
    void AddClose(std::uint32_t peer, bool drop) { closes.push_back({peer, drop}); }

    Entry& At(std::uint32_t slot) { return entries[slot]; }
    const std::vector<std::uint32_t>& Slots() const { return slots; }
    const std::vector<Close>& Closes() const { return closes; }
    bool Empty() const { return slots.empty() && closes.empty(); }
    // Empties the batch; every framing must have been flushed.
    void Clear();

private:
    static void Discard(MessageFraming& framing);

    std::vector<Entry> entries;        // by slot
    std::vector<std::uint32_t> slots;  // slots given messages, in the order they were
    std::vector<Close> closes;         // in the order they were asked for
};

}  // namespace engine
