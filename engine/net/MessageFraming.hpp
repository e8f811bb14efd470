#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/Channel.hpp"
#include "engine/net/MessagePacker.hpp"
#include "engine/net/MessageUnpacker.hpp"
#include "engine/net/TransportEvents.hpp"

namespace engine {

// The payload of one packet that ENet sends without fragmenting it: its default MTU less its
// protocol and fragment headers. Every transport packs to this size.
inline constexpr std::size_t kPacketBytes = 1400 - 4 - 24;
// The longest message a peer may send (the packet limit ENet keeps by default).
inline constexpr std::size_t kMaxMessageBytes = 32 * 1024 * 1024;

// Both directions of one peer's messages on both channels: what is sent in a frame travels as
// one packet per channel (more at the packet size), and received packets give back the
// messages, in order.
class MessageFraming {
public:
    void Add(Channel channel, std::span<const std::uint8_t> message) {
        Packer(channel).Add(message);
    }
    // A message framed by MessagePacker::Frame.
    void AddFramed(Channel channel, std::span<const std::uint8_t> framed) {
        Packer(channel).AddFramed(framed);
    }
    std::size_t Pending(Channel channel) const {
        return channel == Channel::Reliable ? reliableOut.Pending() : unreliableOut.Pending();
    }
    // Hands each packet to `send(channel, bytes)`: the reliable ones first.
    template <class Send>
    void Flush(Send&& send) {
        reliableOut.Flush([&](std::span<const std::uint8_t> p) { send(Channel::Reliable, p); });
        unreliableOut.Flush([&](std::span<const std::uint8_t> p) { send(Channel::Unreliable, p); });
    }
    // Appends the messages of a received packet as data events from `peer`. False when the
    // packet breaks the framing; the peer is then no longer understood.
    bool Receive(std::uint32_t peer, Channel channel, std::span<const std::uint8_t> packet,
                 TransportEvents& events);

private:
    MessagePacker& Packer(Channel channel) {
        return channel == Channel::Reliable ? reliableOut : unreliableOut;
    }

    MessagePacker reliableOut{kPacketBytes, true};
    MessagePacker unreliableOut{kPacketBytes, false};
    MessageUnpacker reliableIn{kMaxMessageBytes};
    MessageUnpacker unreliableIn{kMaxMessageBytes};
};

}  // namespace engine
