#include "engine/net/MemoryClientTransport.hpp"

namespace engine {

MemoryClientTransport::MemoryClientTransport(std::shared_ptr<MemoryNetwork> network,
                                             std::string address)
    : network(std::move(network)),
      endpoint(this->network->OpenEndpoint()),
      from(address.empty() ? "memory:" + std::to_string(endpoint) : std::move(address)) {}

MemoryClientTransport::~MemoryClientTransport() {
    network->CloseEndpoint(endpoint);
}

bool MemoryClientTransport::Connect(const std::string& address, std::uint16_t port, std::string&) {
    network->Connect(endpoint, address, port, from);
    return true;
}

void MemoryClientTransport::Poll(std::vector<TransportEvent>& events) {
    network->Poll(endpoint, events);
}

void MemoryClientTransport::Send(Channel channel, std::span<const std::uint8_t> data) {
    network->SendToServer(endpoint, channel, data);
}

void MemoryClientTransport::Disconnect() {
    network->DisconnectClient(endpoint);
}

}  // namespace engine
