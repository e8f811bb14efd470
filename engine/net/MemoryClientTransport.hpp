#pragma once

#include <memory>
#include <string>

#include "engine/net/ClientTransport.hpp"
#include "engine/net/MemoryNetwork.hpp"
#include "engine/net/MessageFraming.hpp"

namespace engine {

// A client transport on a MemoryNetwork (tests and the test cluster), with the packets of the
// ENet transport.
class MemoryClientTransport : public ClientTransport {
public:
    // The server sees the client connect from `from` ("memory:<endpoint>" when empty: every
    // client its own address).
    explicit MemoryClientTransport(std::shared_ptr<MemoryNetwork> network, std::string from = {});
    ~MemoryClientTransport() override;

    bool Connect(const std::string& address, std::uint16_t port, std::string& error) override;
    void Poll(TransportEvents& events) override;
    void Send(Channel channel, std::span<const std::uint8_t> data) override;
    void Disconnect() override;
    void Flush() override;

private:
    std::shared_ptr<MemoryNetwork> network;
    std::uint32_t endpoint;
    std::string from;
    MessageFraming framing;
    std::vector<TransportEvent> packets;
};

}  // namespace engine
