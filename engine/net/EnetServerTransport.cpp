#include "engine/net/EnetServerTransport.hpp"

#include <enet/enet.h>

#include "engine/net/EnetLibrary.hpp"

namespace engine {

namespace {
// ENet's peer slots fit in 12 bits; the slot's use count takes the other 20 of an id.
constexpr std::uint32_t kSlotBits = 12;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::uint32_t kMostUses = (1u << (32 - kSlotBits)) - 1;

void* PeerTag(std::uint32_t id) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
}
std::uint32_t PeerId(const ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}
// Whether ENet sends the packet as commands the peer acknowledges: reliable ones, and
// unreliable ones it has to cut into fragments.
bool Acknowledged(const ENetPeer* peer, Channel channel, std::size_t bytes) {
    if (channel == Channel::Reliable) return true;
    std::size_t fragment =
        peer->mtu - sizeof(ENetProtocolHeader) - sizeof(ENetProtocolSendFragment);
    if (peer->host->checksum) fragment -= sizeof(enet_uint32);
    return bytes > fragment;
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
    slots = std::vector<Peer>(host->peerCount);
    ENetAddress bound{};
    port = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : wanted;
    return true;
}

EnetServerTransport::Peer* EnetServerTransport::Find(std::uint32_t id) {
    const std::uint32_t slot = id & kSlotMask;
    if (id == 0 || slot >= slots.size() || slots[slot].id != id) return nullptr;
    return &slots[slot];
}

const EnetServerTransport::Peer* EnetServerTransport::Find(std::uint32_t id) const {
    return const_cast<EnetServerTransport*>(this)->Find(id);
}

EnetServerTransport::Peer* EnetServerTransport::Queued(std::uint32_t id) {
    Peer* entry = Find(id);
    if (entry && !entry->queued) {
        entry->queued = true;
        toFlush.push_back(id & kSlotMask);
    }
    return entry;
}

void EnetServerTransport::Forget(Peer& entry) {
    entry.peer = nullptr;
    entry.id = 0;
    entry.queued = entry.grown = false;
    entry.framing = MessageFraming{};
}

void EnetServerTransport::Poll(TransportEvents& events) {
    if (!host) return;
    ENetEvent event;
    while (host && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                Peer& entry = slots[static_cast<std::size_t>(event.peer - host->peers)];
                // A slot ENet hands out again was left without a word: say so first.
                if (entry.id) {
                    events.push_back(TransportEvent::Disconnected(entry.id));
                    Forget(entry);
                }
                entry.uses = entry.uses % kMostUses + 1;
                entry.id =
                    entry.uses << kSlotBits | static_cast<std::uint32_t>(event.peer - host->peers);
                entry.peer = event.peer;
                event.peer->data = PeerTag(entry.id);
                char address[64] = {};
                if (enet_address_get_host_ip(&event.peer->address, address, sizeof address) != 0)
                    address[0] = '\0';
                events.push_back(TransportEvent::Connected(entry.id, address));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // Peers we closed ourselves report nothing.
                if (Peer* entry = Find(PeerId(event.peer))) {
                    events.push_back(TransportEvent::Disconnected(entry->id));
                    Forget(*entry);
                }
                event.peer->data = nullptr;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::uint32_t id = PeerId(event.peer);
                Peer* entry = Find(id);
                if (entry && !entry->framing.Receive(id, ChannelOf(event),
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
    if (Peer* entry = Queued(peer)) entry->framing.Add(channel, data);
}

void EnetServerTransport::SendToMany(std::span<const std::uint32_t> peers, Channel channel,
                                     std::span<const std::uint8_t> data) {
    if (peers.empty()) return;
    MessagePacker::Frame(data, framed);
    for (std::uint32_t peer : peers)
        if (Peer* entry = Queued(peer)) entry->framing.AddFramed(channel, framed);
}

void EnetServerTransport::FlushPeer(Peer& entry) {
    entry.queued = false;
    entry.framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        SendPacket(entry.peer, channel, packet);
        ++packetsSent;
        if (!entry.grown && Acknowledged(entry.peer, channel, packet.size())) {
            entry.grown = true;
            grown.push_back(entry.id);
        }
    });
}

void EnetServerTransport::Disconnect(std::uint32_t peer) {
    Peer* entry = Find(peer);
    if (!entry) return;
    // What was queued for the peer still goes out (a refusal's reason, for one).
    FlushPeer(*entry);
    entry->peer->data = nullptr;
    enet_peer_disconnect_later(entry->peer, 0);
    Forget(*entry);
}

void EnetServerTransport::Drop(std::uint32_t peer) {
    Peer* entry = Find(peer);
    if (!entry) return;
    entry->peer->data = nullptr;
    enet_peer_disconnect_now(entry->peer, 0);
    Forget(*entry);
}

std::size_t EnetServerTransport::Unsent(std::uint32_t peer) const {
    const Peer* entry = Find(peer);
    if (!entry) return 0;
    const ENetPeer* enetPeer = entry->peer;
    std::size_t bytes = entry->framing.Pending(Channel::Reliable) + enetPeer->reliableDataInTransit;
    // Reliable commands ENet holds back until the peer acknowledges what is in flight.
    for (auto* node = enetPeer->outgoingCommands.sentinel.next;
         node != &enetPeer->outgoingCommands.sentinel; node = node->next) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
        if (command->command.header.command & ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE)
            bytes += command->fragmentLength;
    }
    return bytes;
}

void EnetServerTransport::TakeGrown(std::vector<std::uint32_t>& peers) {
    for (std::uint32_t id : grown)
        if (Peer* entry = Find(id); entry && entry->grown) {
            entry->grown = false;
            peers.push_back(id);
        }
    grown.clear();
}

void EnetServerTransport::Flush() {
    if (!host) return;
    for (std::uint32_t slot : toFlush)
        if (slots[slot].queued) FlushPeer(slots[slot]);
    toFlush.clear();
    enet_host_flush(host);
}

void EnetServerTransport::Stop() {
    if (!host) return;
    for (Peer& entry : slots) {
        if (!entry.id) continue;
        entry.peer->data = nullptr;
        enet_peer_disconnect_now(entry.peer, 0);
        Forget(entry);
    }
    toFlush.clear();
    grown.clear();
    enet_host_flush(host);
    enet_host_destroy(host);
    host = nullptr;
}

}  // namespace engine
