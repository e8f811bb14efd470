/*
 * Serves the peers of one listening endpoint, with a framing for each that packs outgoing messages
 * and unpacks incoming packets. Having an entry in `peers` is what makes a peer known: Poll adds
 * it on Connected, and sends to or data from anyone else are ignored. Messages wait in the framing
 * until Flush or Disconnect sends them as packets.
 */
#include "engine/net/MemoryServerTransport.hpp"

namespace engine {

MemoryServerTransport::MemoryServerTransport(std::shared_ptr<MemoryNetwork> network)
    : network(std::move(network)), endpoint(this->network->OpenEndpoint()) {}

MemoryServerTransport::~MemoryServerTransport() {
    network->CloseEndpoint(endpoint);
}

bool MemoryServerTransport::Listen(const std::string& address, std::uint16_t wanted,
                                   std::string& error) {
    // The network takes the port by reference and replaces 0 with the one it chose.
    port = wanted;
    return network->Listen(endpoint, address, port, error);
}

void MemoryServerTransport::Poll(TransportEvents& events) {
    packets.clear();
    network->Poll(endpoint, packets);
    for (TransportEvent& event : packets) {
        auto found = peers.find(event.peer);
        switch (event.type) {
            case TransportEvent::Type::Connected:
                // Creates the peer's empty framing, ready for its first data.
                peers[event.peer];
                events.push_back(std::move(event));
                break;
            case TransportEvent::Type::Disconnected:
                if (found != peers.end()) peers.erase(found);
                events.push_back(std::move(event));
                break;
            case TransportEvent::Type::Error:
                events.push_back(std::move(event));
                break;
            case TransportEvent::Type::Data:
                // Happens when an earlier packet of this same poll broke the framing and the peer
                // was dropped.
                if (found == peers.end()) break;  // dropped since
                if (!found->second.Receive(event.peer, event.channel, event.data, events)) {
                    // Both events are made here because Drop notifies just the client. Drop also
                    // erases the entry behind `found`, so that must not be used afterwards.
                    events.push_back(TransportEvent::Failure(event.peer, "packet framing broken"));
                    events.push_back(TransportEvent::Disconnected(event.peer));
                    Drop(event.peer);
                }
                break;
        }
    }
}

void MemoryServerTransport::Send(std::uint32_t peer, Channel channel,
                                 std::span<const std::uint8_t> data) {
    auto found = peers.find(peer);
    if (found != peers.end()) found->second.Add(channel, data);
}

void MemoryServerTransport::SendToMany(std::span<const std::uint32_t> targets, Channel channel,
                                       std::span<const std::uint8_t> data) {
    if (targets.empty()) return;
    // The message is framed once and the same bytes are added for each known target.
    MessagePacker::Frame(data, framed);
    for (std::uint32_t peer : targets)
        if (auto found = peers.find(peer); found != peers.end())
            found->second.AddFramed(channel, framed);
}

void MemoryServerTransport::FlushPeer(std::uint32_t peer, MessageFraming& framing) {
    framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        network->SendToClient(endpoint, peer, channel, packet);
        // Counts packets given to the network, including unreliable ones it then loses.
        ++packetsSent;
        if (channel == Channel::Reliable) grown.insert(peer);
    });
}

void MemoryServerTransport::Flush() {
    for (auto& [peer, framing] : peers) FlushPeer(peer, framing);
}

void MemoryServerTransport::Disconnect(std::uint32_t peer) {
    auto found = peers.find(peer);
    if (found == peers.end()) return;
    // Flushed while the framing and the link still exist; the client then gets these packets
    // before its Disconnected event.
    FlushPeer(peer, found->second);
    peers.erase(found);
    network->DisconnectPeer(endpoint, peer);
}

void MemoryServerTransport::Drop(std::uint32_t peer) {
    // Erasing the framing discards what was queued, and the `true` below discards what the client
    // has not polled yet.
    if (!peers.erase(peer)) return;
    network->DisconnectPeer(endpoint, peer, true);
}

std::size_t MemoryServerTransport::Unsent(std::uint32_t peer) const {
    auto found = peers.find(peer);
    if (found == peers.end()) return 0;
    // Adds both places where reliable bytes wait: 300 still in the framing and 200 not yet polled
    // by the client give 500.
    return found->second.Pending(Channel::Reliable) + network->Undelivered(endpoint, peer);
}

void MemoryServerTransport::TakeGrown(std::vector<std::uint32_t>& out) {
    // The set lists a peer once however many packets it got, and peers gone since are passed over.
    for (std::uint32_t peer : grown)
        if (peers.contains(peer)) out.push_back(peer);
    grown.clear();
}

void MemoryServerTransport::Stop() {
    // Messages not flushed are lost here, while packets already sent can still be polled by the
    // clients.
    peers.clear();
    network->StopListening(endpoint);
}

}  // namespace engine
