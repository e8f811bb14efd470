#pragma once

#include <cstdint>
#include <span>

#include "engine/net/Channel.hpp"

struct _ENetEvent;
struct _ENetPeer;

namespace engine {

// Initialises libenet once per process (before the first host is made).
void EnsureEnetInitialised();

// The channel a receive event's packet came on.
Channel ChannelOf(const _ENetEvent& event);
// Queues the bytes to the peer on the channel's own ENet channel.
void SendPacket(_ENetPeer* peer, Channel channel, std::span<const std::uint8_t> data);

}  // namespace engine
