#include "engine/net/MemoryServerTransport.hpp"

namespace engine {

MemoryServerTransport::MemoryServerTransport(std::shared_ptr<MemoryNetwork> network)
    : network(std::move(network)), endpoint(this->network->OpenEndpoint()) {}

MemoryServerTransport::~MemoryServerTransport() {
    network->CloseEndpoint(endpoint);
}

bool MemoryServerTransport::Listen(const std::string& address, std::uint16_t wanted,
                                   std::string& error) {
    port = wanted;
    return network->Listen(endpoint, address, port, error);
}

void MemoryServerTransport::Poll(std::vector<TransportEvent>& events) {
    network->Poll(endpoint, events);
}

void MemoryServerTransport::Send(std::uint32_t peer, Channel channel,
                                 std::span<const std::uint8_t> data) {
    network->SendToClient(endpoint, peer, channel, data);
}

void MemoryServerTransport::Disconnect(std::uint32_t peer) {
    network->DisconnectPeer(endpoint, peer);
}

void MemoryServerTransport::Stop() {
    network->StopListening(endpoint);
}

}  // namespace engine
