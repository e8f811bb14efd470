#pragma once

#include <cstdint>

#include <enet/enet.h>

namespace engine {

// A server peer's id is its slot in the ENet host in the low bits and the slot's use count above
// them, so that a message finds its peer without a search and an id kept after its peer left
// matches nothing. ENet's peer slots fit in 12 bits; the use count takes the other 20.
inline constexpr std::uint32_t kPeerSlotBits = 12;

inline std::uint32_t SlotOfPeer(std::uint32_t id) {
    return id & ((1u << kPeerSlotBits) - 1);
}
inline std::uint32_t MakePeerId(std::uint32_t slot, std::uint32_t uses) {
    return uses << kPeerSlotBits | slot;
}
// The use count after `uses`, from 1 on; never 0, so that no id is 0.
inline std::uint32_t NextUse(std::uint32_t uses) {
    constexpr std::uint32_t kMostUses = (1u << (32 - kPeerSlotBits)) - 1;
    return uses % kMostUses + 1;
}

// The id kept in the ENet peer's own field; 0 once we closed it.
inline void* PeerTag(std::uint32_t id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}
inline std::uint32_t PeerId(const ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace engine
