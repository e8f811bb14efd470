#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetWriter.hpp"

namespace engine::test {

// Messages of the layer built by hand, for peers that misbehave on purpose.
namespace raw {
std::vector<std::uint8_t> Hello(const std::string& version, const std::string& dataHash,
                                const std::string& token);
std::vector<std::uint8_t> Call(MessageType type, std::uint32_t netId, std::uint32_t callId,
                               const NetWriter& arguments = {});
std::vector<std::uint8_t> Welcome(std::uint32_t connection);
std::vector<std::uint8_t> Spawn(std::uint32_t netId, const std::string& assetKey,
                                std::uint32_t sceneId, bool owned, const Vec3& position = Vec3(0));
}  // namespace raw

// A hand-driven client endpoint on an in-memory wire.
class RawClient {
public:
    // `from`: the address the server sees (each client its own when empty).
    explicit RawClient(std::shared_ptr<MemoryNetwork> network, std::string from = {});
    void Connect(std::uint16_t port, const std::string& address = "127.0.0.1");
    void Send(std::span<const std::uint8_t> bytes, Channel channel = Channel::Reliable);
    // Everything that arrived so far.
    const TransportEvents& Poll();
    bool Disconnected();

private:
    MemoryClientTransport transport;
    TransportEvents events;
};

// A hand-driven server endpoint on an in-memory wire.
class RawServer {
public:
    RawServer(std::shared_ptr<MemoryNetwork> network, std::uint16_t port);
    void Send(std::uint32_t peer, std::span<const std::uint8_t> bytes,
              Channel channel = Channel::Reliable);
    const TransportEvents& Poll();
    // The peer number of the first client that connected (0 before one did).
    std::uint32_t FirstPeer();

private:
    MemoryServerTransport transport;
    TransportEvents events;
};

}  // namespace engine::test
