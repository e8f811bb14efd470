#pragma once

#include <cstdint>
#include <span>

#include "engine/net/Channel.hpp"
#include "engine/net/TransportEvent.hpp"

struct _ENetEvent;
struct _ENetPeer;

namespace engine {

// Initialises libenet once per process (before the first host is made).
void EnsureEnetInitialised();

// The packet a receive event carries, as data from `peer`; the packet stays the caller's.
TransportEvent ReceivedData(std::uint32_t peer, const _ENetEvent& event);
// Queues the bytes to the peer on the channel's own ENet channel.
void SendPacket(_ENetPeer* peer, Channel channel, std::span<const std::uint8_t> data);

}  // namespace engine
