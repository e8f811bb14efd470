#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/Channel.hpp"
#include "engine/net/TransportEvents.hpp"

namespace engine {

// The connecting end of a transport: one connection to one server.
class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Starts connecting; Connected or Error + Disconnected follow from Poll.
    virtual bool Connect(const std::string& address, std::uint16_t port, std::string& error) = 0;
    virtual void Poll(TransportEvents& events) = 0;
    virtual void Send(Channel channel, std::span<const std::uint8_t> data) = 0;
    // Closes after what was sent so far; no event is reported for it.
    virtual void Disconnect() = 0;
    virtual void Flush() = 0;
};

}  // namespace engine
