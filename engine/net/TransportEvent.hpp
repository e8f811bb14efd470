#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/Channel.hpp"

namespace engine {

// What a transport reports when polled. `peer` is the transport's own number for the other end
// (the client transport has one peer, 0).
struct TransportEvent {
    enum class Type { Connected, Disconnected, Data, Error };
    Type type = Type::Data;
    std::uint32_t peer = 0;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> data;
    std::string error;
    std::string address;  // Connected on a server: where the peer connects from

    static TransportEvent Connected(std::uint32_t peer, std::string address = {}) {
        TransportEvent event = Make(Type::Connected, peer);
        event.address = std::move(address);
        return event;
    }
    static TransportEvent Disconnected(std::uint32_t peer) {
        return Make(Type::Disconnected, peer);
    }
    static TransportEvent Failure(std::uint32_t peer, std::string error) {
        TransportEvent event = Make(Type::Error, peer);
        event.error = std::move(error);
        return event;
    }
    static TransportEvent Data(std::uint32_t peer, Channel channel,
                               std::vector<std::uint8_t> data) {
        TransportEvent event = Make(Type::Data, peer);
        event.channel = channel;
        event.data = std::move(data);
        return event;
    }

private:
    static TransportEvent Make(Type type, std::uint32_t peer) {
        TransportEvent event;
        event.type = type;
        event.peer = peer;
        return event;
    }
};

}  // namespace engine
