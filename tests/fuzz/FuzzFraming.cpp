// Arbitrary packets on both channels of one peer: the messages taken out are whole and in the
// packets' bounds, and what a packer makes of them unpacks to the same messages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/net/MessageFraming.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    MessageFraming framing;
    TransportEvents events;
    // The first byte of each piece picks the channel and the piece's length.
    for (std::size_t at = 0; at < size;) {
        const Channel channel = data[at] & 1 ? Channel::Reliable : Channel::Unreliable;
        const std::size_t length = std::min<std::size_t>(data[at] >> 1, size - at - 1);
        ++at;
        if (!framing.Receive(1, channel, {data + at, length}, events)) break;
        at += length;
    }
    MessageFraming again, receiver;
    for (const TransportEvent& event : events) again.Add(event.channel, event.data);
    TransportEvents echoed;
    again.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        if (!receiver.Receive(1, channel, packet, echoed)) std::abort();
    });
    for (Channel channel : {Channel::Reliable, Channel::Unreliable}) {
        std::vector<std::vector<std::uint8_t>> in, out;
        for (const TransportEvent& e : events)
            if (e.channel == channel) in.push_back(e.data);
        for (const TransportEvent& e : echoed)
            if (e.channel == channel) out.push_back(e.data);
        if (in != out) std::abort();
    }
    return 0;
}
