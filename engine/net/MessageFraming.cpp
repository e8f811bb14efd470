/*
 * Feeds a received packet to its channel's unpacker and turns each message it completes into a
 * data event.
 */
#include "engine/net/MessageFraming.hpp"

namespace engine {

bool MessageFraming::Receive(std::uint32_t peer, Channel channel,
                             std::span<const std::uint8_t> packet, TransportEvents& events) {
    const bool reliable = channel == Channel::Reliable;
    MessageUnpacker& in = reliable ? reliableIn : unreliableIn;
    in.Append(packet);
    while (auto message = in.Next()) events.AddData(peer, channel, *message);
    if (in.Broken()) return false;
    // An unreliable packet holds whole messages only.
    if (!reliable && in.Partial() > 0) {
        // Drops the cut-off tail, which would otherwise be joined to the next packet's bytes.
        in.Reset();
        return false;
    }
    return true;
}

}  // namespace engine
