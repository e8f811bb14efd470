/*
 * Packs a client's messages into packets and unpacks those that arrive, over one endpoint of the
 * shared network. Send just queues; Flush or Disconnect puts the packets on the wire, and Poll
 * turns received packets back into messages.
 */
#include "engine/net/MemoryClientTransport.hpp"

namespace engine {

// The members are read through `this` because the parameter of the same name has been moved from.
// Endpoint 3 without an address becomes "memory:3".
MemoryClientTransport::MemoryClientTransport(std::shared_ptr<MemoryNetwork> network,
                                             std::string address)
    : network(std::move(network)),
      endpoint(this->network->OpenEndpoint()),
      from(address.empty() ? "memory:" + std::to_string(endpoint) : std::move(address)) {}

MemoryClientTransport::~MemoryClientTransport() {
    network->CloseEndpoint(endpoint);
}

// A refusal is not reported here but arrives through Poll as a failure and a Disconnected event.
// The new framing drops leftovers of an earlier connection.
bool MemoryClientTransport::Connect(const std::string& address, std::uint16_t port, std::string&) {
    framing = {};
    network->Connect(endpoint, address, port, from);
    return true;
}

void MemoryClientTransport::Poll(TransportEvents& events) {
    packets.clear();
    network->Poll(endpoint, packets);
    for (TransportEvent& event : packets) {
        if (event.type != TransportEvent::Type::Data) {
            events.push_back(std::move(event));
            continue;
        }
        if (framing.Receive(0, event.channel, event.data, events)) continue;
        // DisconnectClient tells just the server, so this side's Disconnected event is added by
        // hand. The packets left in this poll are abandoned.
        events.push_back(TransportEvent::Failure(0, "packet framing broken"));
        network->DisconnectClient(endpoint);
        events.push_back(TransportEvent::Disconnected(0));
        return;
    }
}

void MemoryClientTransport::Send(Channel channel, std::span<const std::uint8_t> data) {
    framing.Add(channel, data);
}

void MemoryClientTransport::Flush() {
    framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        network->SendToServer(endpoint, channel, packet);
    });
}

void MemoryClientTransport::Disconnect() {
    // Flushed first, since a closed link carries nothing more.
    Flush();
    network->DisconnectClient(endpoint);
}

}  // namespace engine
