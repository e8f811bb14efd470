/*
 * Wraps the libenet calls that the client transport and the network thread share: starting the
 * library, and mapping channels and bytes to ENet's own.
 */
#include "engine/net/EnetLibrary.hpp"

#include <enet/enet.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/net/MessageFraming.hpp"

namespace engine {

void EnsureEnetInitialised() {
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and a later call tries again.
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw std::runtime_error("libenet failed to initialise");
        std::atexit(enet_deinitialize);
    });
}

static_assert(kPacketBytes == ENET_HOST_DEFAULT_MTU - sizeof(ENetProtocolHeader) -
                                  sizeof(ENetProtocolSendFragment));

Channel ChannelOf(const ENetEvent& event) {
    return event.channelID == 0 ? Channel::Reliable : Channel::Unreliable;
}

void SendPacket(ENetPeer* peer, Channel channel, std::span<const std::uint8_t> data) {
    const bool reliable = channel == Channel::Reliable;
    ENetPacket* packet =
        enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes the packet over only when the send succeeds; after a failure it is still ours to
    // free.
    if (packet && enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) < 0)
        enet_packet_destroy(packet);
}

}  // namespace engine
