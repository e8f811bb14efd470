#include "engine/net/EnetServerTransport.hpp"

#include <enet/enet.h>

#include "engine/net/EnetLibrary.hpp"

namespace engine {

namespace {
void* PeerTag(std::uint32_t id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}
std::uint32_t PeerId(const ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}
}  // namespace

EnetServerTransport::EnetServerTransport(std::size_t maxPeers) : maxPeers(maxPeers) {
    EnsureEnetInitialised();
}

EnetServerTransport::~EnetServerTransport() {
    Stop();
}

bool EnetServerTransport::Listen(const std::string& address, std::uint16_t wanted,
                                 std::string& error) {
    ENetAddress bind{};
    if (address.empty() || address == "0.0.0.0") {
        bind.host = ENET_HOST_ANY;
    } else if (enet_address_set_host_ip(&bind, address.c_str()) != 0) {
        error = "not an address: " + address;
        return false;
    }
    bind.port = wanted;
    host = enet_host_create(&bind, maxPeers, kChannelCount, 0, 0);
    if (!host) {
        error = "cannot open a socket on that port";
        return false;
    }
    ENetAddress bound{};
    port = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : wanted;
    return true;
}

void EnetServerTransport::Poll(TransportEvents& events) {
    if (!host) return;
    ENetEvent event;
    while (host && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const std::uint32_t id = nextPeer++;
                event.peer->data = PeerTag(id);
                auto& entry = peers[id] = std::make_unique<Peer>();
                entry->peer = event.peer;
                char address[64] = {};
                if (enet_address_get_host_ip(&event.peer->address, address, sizeof address) != 0)
                    address[0] = '\0';
                events.push_back(TransportEvent::Connected(id, address));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const std::uint32_t id = PeerId(event.peer);
                // Peers we closed ourselves report nothing.
                if (id && peers.erase(id)) events.push_back(TransportEvent::Disconnected(id));
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::uint32_t id = PeerId(event.peer);
                auto found = id ? peers.find(id) : peers.end();
                if (found != peers.end() &&
                    !found->second->framing.Receive(id, ChannelOf(event),
                                                    {event.packet->data, event.packet->dataLength},
                                                    events)) {
                    events.push_back(TransportEvent::Failure(id, "packet framing broken"));
                    events.push_back(TransportEvent::Disconnected(id));
                    Drop(id);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void EnetServerTransport::Send(std::uint32_t peer, Channel channel,
                               std::span<const std::uint8_t> data) {
    auto found = peers.find(peer);
    if (found != peers.end()) found->second->framing.Add(channel, data);
}

void EnetServerTransport::FlushPeer(Peer& entry) {
    entry.framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        SendPacket(entry.peer, channel, packet);
        ++packetsSent;
    });
}

void EnetServerTransport::Disconnect(std::uint32_t peer) {
    auto found = peers.find(peer);
    if (found == peers.end()) return;
    // What was queued for the peer still goes out (a refusal's reason, for one).
    FlushPeer(*found->second);
    found->second->peer->data = nullptr;
    enet_peer_disconnect_later(found->second->peer, 0);
    peers.erase(found);
}

void EnetServerTransport::Drop(std::uint32_t peer) {
    auto found = peers.find(peer);
    if (found == peers.end()) return;
    found->second->peer->data = nullptr;
    enet_peer_disconnect_now(found->second->peer, 0);
    peers.erase(found);
}

std::size_t EnetServerTransport::Unsent(std::uint32_t peer) const {
    auto found = peers.find(peer);
    if (found == peers.end()) return 0;
    const ENetPeer* enetPeer = found->second->peer;
    std::size_t bytes =
        found->second->framing.Pending(Channel::Reliable) + enetPeer->reliableDataInTransit;
    // Reliable commands ENet holds back until the peer acknowledges what is in flight.
    for (auto* node = enetPeer->outgoingCommands.sentinel.next;
         node != &enetPeer->outgoingCommands.sentinel; node = node->next) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
        if (command->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE)
            bytes += command->fragmentLength;
    }
    return bytes;
}

void EnetServerTransport::Flush() {
    if (!host) return;
    for (auto& [id, entry] : peers) FlushPeer(*entry);
    enet_host_flush(host);
}

void EnetServerTransport::Stop() {
    if (!host) return;
    for (auto& [id, entry] : peers) {
        entry->peer->data = nullptr;
        enet_peer_disconnect_now(entry->peer, 0);
    }
    peers.clear();
    enet_host_flush(host);
    enet_host_destroy(host);
    host = nullptr;
}

}  // namespace engine
