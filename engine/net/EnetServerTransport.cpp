/*
 * Keeps the game thread's view of the peers and turns its calls into batches for the network
 * thread. Sends and closes gather in one batch until Flush hands it over; Poll brings back events
 * and figures and updates the slots to match. A peer id counts as known while its slot holds that
 * same id, so calls with a stale id do nothing. Listen has to succeed before anything travels, and
 * Stop ends the thread before it destroys the host.
 */
#include "engine/net/EnetServerTransport.hpp"

#include <enet/enet.h>

#include <algorithm>
#include <exception>

#include "engine/net/EnetLibrary.hpp"
#include "engine/net/EnetPeerIds.hpp"

namespace engine {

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
    // With port 0 the system picks the port, so the real one is read back from the socket.
    ENetAddress bound{};
    port = enet_socket_get_address(host->socket, &bound) == 0 ? bound.port : wanted;
    // The slots, the figures and the batch share this size, so the slot of a known id indexes all
    // three. It is read now because the host belongs to the thread once that starts.
    const std::size_t slotCount = host->peerCount;
    slots = std::vector<Peer>(slotCount);
    figures = std::vector<EnetNetworkThread::PeerFigures>(slotCount);
    batch = std::make_unique<OutgoingBatch>(slotCount);
    try {
        // From here on only the network thread touches the host.
        network = std::make_unique<EnetNetworkThread>(host, slotCount);
    } catch (const std::exception& failure) {
        // Stop returns early without a network thread, so the host has to be destroyed here.
        enet_host_destroy(host);
        host = nullptr;
        error = failure.what();
        return false;
    }
    return true;
}

// The whole id is compared, not just the slot. Slot 5 in its 2nd use has id 2 * 4096 + 5 = 8197;
// once the slot is reused it holds 12293 and 8197 finds nothing. Id 0 is refused first because a
// free slot holds 0 and would match.
EnetServerTransport::Peer* EnetServerTransport::Find(std::uint32_t id) {
    const std::uint32_t slot = SlotOfPeer(id);
    if (id == 0 || slot >= slots.size() || slots[slot].id != id) return nullptr;
    return &slots[slot];
}

const EnetServerTransport::Peer* EnetServerTransport::Find(std::uint32_t id) const {
    return const_cast<EnetServerTransport*>(this)->Find(id);
}

void EnetServerTransport::Poll(TransportEvents& events) {
    if (!network) return;
    const std::size_t first = events.size();
    network->TakeEvents(events);
    Track(events, first);
    TakeFigures();
}

void EnetServerTransport::Track(TransportEvents& events, std::size_t first) {
    events.Retain(first, [&](const TransportEvent& event) {
        if (event.type == TransportEvent::Type::Connected) {
            // A fresh entry starts the byte and growth counts at 0 for the slot's new user.
            slots[SlotOfPeer(event.peer)] = Peer{.id = event.peer};
            return true;
        }
        // A peer closed on this side has an empty slot already, so its late data and its
        // Disconnected event are both left out.
        Peer* entry = Find(event.peer);
        if (!entry) return false;
        if (event.type == TransportEvent::Type::Disconnected) *entry = Peer{};
        return true;
    });
}

void EnetServerTransport::TakeFigures() {
    network->TakeFigures(figures);
}

void EnetServerTransport::Send(std::uint32_t peer, Channel channel,
                               std::span<const std::uint8_t> data) {
    if (Find(peer)) batch->To(SlotOfPeer(peer), peer).Add(channel, data);
}

void EnetServerTransport::SendToMany(std::span<const std::uint32_t> peers, Channel channel,
                                     std::span<const std::uint8_t> data) {
    if (peers.empty()) return;
    MessagePacker::Frame(data, framed);
    for (std::uint32_t peer : peers)
        if (Find(peer)) batch->To(SlotOfPeer(peer), peer).AddFramed(channel, framed);
}

void EnetServerTransport::Disconnect(std::uint32_t peer) {
    Peer* entry = Find(peer);
    if (!entry) return;
    // What was queued for the peer still goes out first (a refusal's reason, for one).
    batch->AddClose(peer, false);
    *entry = Peer{};
}

void EnetServerTransport::Drop(std::uint32_t peer) {
    Peer* entry = Find(peer);
    if (!entry) return;
    // Queued messages are removed before the close is added, so that Drop, unlike Disconnect, does
    // not send them first.
    batch->Forget(SlotOfPeer(peer), peer);
    batch->AddClose(peer, true);
    *entry = Peer{};
}

std::size_t EnetServerTransport::Unsent(std::uint32_t peer) const {
    const Peer* entry = Find(peer);
    if (!entry) return 0;
    const std::uint32_t slot = SlotOfPeer(peer);
    const std::size_t queued = batch->Reliable(slot, peer);
    const EnetNetworkThread::PeerFigures& known = figures[slot];
    // The figures may still describe the slot's previous peer or none, so everything handed over
    // counts as unsent. Otherwise, with 1000 bytes handed, 600 taken, 200 of those unacknowledged
    // and 50 queued, the result is 200 + 400 + 50 = 650. The min keeps the unsigned subtraction
    // from wrapping.
    if (known.peer != peer) return entry->handed + queued;
    // What the network thread has not taken yet, and of what it took what is not acknowledged.
    return known.unsent + (entry->handed - std::min(entry->handed, known.taken)) + queued;
}

void EnetServerTransport::TakeGrown(std::vector<std::uint32_t>& peers) {
    if (!network) return;
    TakeFigures();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        Peer& entry = slots[slot];
        if (!entry.id) continue;
        const EnetNetworkThread::PeerFigures& known = figures[slot];
        // Comparing for a difference, not for a larger count, still works after the counter wraps.
        // Figures of another peer in the slot are ignored.
        const bool grew = known.peer == entry.id && known.grows != entry.grows;
        if (!entry.grown && !grew) continue;
        peers.push_back(entry.id);
        entry.grown = false;
        if (known.peer == entry.id) entry.grows = known.grows;
    }
}

std::uint64_t EnetServerTransport::PacketsSent() const {
    return network ? network->PacketsSent() : 0;
}

void EnetServerTransport::Flush() {
    // The network is tested first: there is no batch before Listen or after Stop.
    if (!network || batch->Empty()) return;
    // The bytes are counted before Hand, which swaps the batch for an empty one. A peer closed
    // since it was queued for is skipped here, though its messages still go out with the batch.
    for (std::uint32_t slot : batch->Slots()) {
        const OutgoingBatch::Entry& sent = batch->At(slot);
        Peer* entry = Find(sent.peer);
        const std::size_t reliable = sent.framing.Pending(Channel::Reliable);
        if (!entry || reliable == 0) continue;
        entry->handed += reliable;
        entry->grown = true;
    }
    network->Hand(batch);
}

void EnetServerTransport::Stop() {
    if (!network) return;
    // This gives the batch away for good. Clearing the slots below makes later sends find no peer,
    // so they don't reach the null batch.
    network->Stop(std::move(batch));
    network.reset();
    enet_host_destroy(host);
    host = nullptr;
    slots.clear();
    figures.clear();
}

}  // namespace engine
