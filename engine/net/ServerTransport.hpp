#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/Channel.hpp"
#include "engine/net/TransportEvents.hpp"

namespace engine {

// The listening end of a transport. Events come only from Poll; sends are queued until Flush,
// which packs each peer's messages of the frame into as few packets as the MTU allows.
class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // False (with `error` set) when the address cannot be listened on.
    virtual bool Listen(const std::string& address, std::uint16_t port, std::string& error) = 0;
    // The port actually listened on (useful when 0 asked for any free port).
    virtual std::uint16_t Port() const = 0;
    virtual void Poll(TransportEvents& events) = 0;
    virtual void Send(std::uint32_t peer, Channel channel, std::span<const std::uint8_t> data) = 0;
    // The same message to each of the peers, framed once; unknown peers are skipped.
    virtual void SendToMany(std::span<const std::uint32_t> peers, Channel channel,
                            std::span<const std::uint8_t> data) = 0;
    // Closes after what was sent to the peer so far; no event is reported for it.
    virtual void Disconnect(std::uint32_t peer) = 0;
    // Closes at once, dropping whatever the peer has not taken yet; no event is reported.
    virtual void Drop(std::uint32_t peer) = 0;
    // Bytes of reliable data sent to the peer that it has not taken yet.
    virtual std::size_t Unsent(std::uint32_t peer) const = 0;
    // Appends the peers that a flush gave data to be acknowledged since the last call, and
    // forgets them. Only those can have more unsent data than before: without new data a
    // peer's unsent data shrinks or stays.
    virtual void TakeGrown(std::vector<std::uint32_t>& peers) = 0;
    virtual std::uint64_t PacketsSent() const = 0;
    virtual void Flush() = 0;
    virtual void Stop() = 0;
};

}  // namespace engine
