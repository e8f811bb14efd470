/*
 * Passes events between endpoints through inboxes sorted by due time. Connect makes a link and
 * tells both ends, the send calls look up the link and queue data for its other end, and Poll
 * hands out what is due by the current time. Close removes a link and leaves a last Disconnected
 * event for the side that did not close. Nothing here locks, so callers on several threads would
 * have to synchronize themselves.
 */
#include "engine/net/MemoryNetwork.hpp"

namespace engine {

std::uint32_t MemoryNetwork::OpenEndpoint() {
    const std::uint32_t id = nextEndpoint++;
    endpoints[id];
    return id;
}

MemoryNetwork::Endpoint* MemoryNetwork::Find(std::uint32_t endpoint) {
    auto found = endpoints.find(endpoint);
    return found == endpoints.end() ? nullptr : &found->second;
}

// Both roles are ended while the endpoint still exists, so that whoever is linked to it hears of
// the disconnect.
void MemoryNetwork::CloseEndpoint(std::uint32_t endpoint) {
    StopListening(endpoint);
    DisconnectClient(endpoint);
    endpoints.erase(endpoint);
}

bool MemoryNetwork::Listen(std::uint32_t endpoint, const std::string& address, std::uint16_t& port,
                           std::string& error) {
    Endpoint* self = Find(endpoint);
    if (!self) return false;
    // Port 0 asks for a free port on this address. If 40000 is taken, 40001 is chosen and the next
    // search starts at 40002. The caller's `port` is written only on success.
    if (port == 0)
        while (listeners.contains(address + ":" + std::to_string(nextFreePort))) ++nextFreePort;
    const std::uint16_t chosen = port ? port : nextFreePort++;
    const std::string key = address + ":" + std::to_string(chosen);
    if (listeners.contains(key)) {
        error = "address " + key + " is already in use";
        return false;
    }
    listeners[key] = endpoint;
    self->listenKey = key;
    port = chosen;
    return true;
}

void MemoryNetwork::StopListening(std::uint32_t endpoint) {
    Endpoint* self = Find(endpoint);
    if (!self) return;
    // A copy, because each DisconnectPeer erases its entry from the map being walked.
    auto peers = self->peerLinks;
    for (const auto& [peer, link] : peers) DisconnectPeer(endpoint, peer);
    if (!self->listenKey.empty()) listeners.erase(self->listenKey);
    self->listenKey.clear();
}

void MemoryNetwork::Connect(std::uint32_t client, const std::string& address, std::uint16_t port,
                            const std::string& from) {
    Endpoint* self = Find(client);
    if (!self) return;
    const std::string key = address + ":" + std::to_string(port);
    auto listener = listeners.find(key);
    // A server listening on every address answers too.
    if (listener == listeners.end()) listener = listeners.find("0.0.0.0:" + std::to_string(port));
    if (listener == listeners.end()) {
        // Link 0 stands for no link, as real ones count from 1. The refusal goes through the
        // inbox, so the client learns of it at its next poll.
        Deliver(client, 0, TransportEvent::Failure(0, "no server answers at " + key), 0);
        Deliver(client, 0, TransportEvent::Disconnected(0), 0);
        return;
    }
    Endpoint& server = endpoints[listener->second];
    const std::uint32_t link = nextLink++;
    const std::uint32_t peer = server.nextPeer++;
    links[link] = Link{listener->second, client, peer};
    server.peerLinks[peer] = link;
    self->clientLink = link;
    // Peer numbers count from 1 on each server; a client sees its server as peer 0.
    Deliver(listener->second, link, TransportEvent::Connected(peer, from), 0);
    Deliver(client, link, TransportEvent::Connected(0), 0);
}

void MemoryNetwork::SendToServer(std::uint32_t client, Channel channel,
                                 std::span<const std::uint8_t> data) {
    Endpoint* self = Find(client);
    if (!self || !links.contains(self->clientLink)) return;
    const Link& link = links[self->clientLink];
    Carry(link.server, self->clientLink, link.peer, channel, data);
}

void MemoryNetwork::SendToClient(std::uint32_t server, std::uint32_t peer, Channel channel,
                                 std::span<const std::uint8_t> data) {
    Endpoint* self = Find(server);
    if (!self || !self->peerLinks.contains(peer)) return;
    const std::uint32_t linkId = self->peerLinks[peer];
    Carry(links[linkId].client, linkId, 0, channel, data);
}

void MemoryNetwork::Carry(std::uint32_t to, std::uint32_t link, std::uint32_t peer, Channel channel,
                          std::span<const std::uint8_t> data) {
    const bool unreliable = channel == Channel::Unreliable;
    // A random number is drawn only for unreliable data with loss switched on, so reliable traffic
    // does not shift the seeded sequence. With a loss of 0.25, a draw below 0.25 drops the packet.
    if (unreliable && options.unreliableLoss > 0 && random.Value() < options.unreliableLoss) return;
    Deliver(
        to, link,
        TransportEvent::Data(peer, channel, std::vector<std::uint8_t>(data.begin(), data.end())),
        unreliable ? options.unreliableLatency : 0);
}

void MemoryNetwork::DisconnectClient(std::uint32_t client) {
    Endpoint* self = Find(client);
    if (!self || !links.contains(self->clientLink)) return;
    Close(self->clientLink, links[self->clientLink].server);
}

void MemoryNetwork::DisconnectPeer(std::uint32_t server, std::uint32_t peer, bool discard) {
    Endpoint* self = Find(server);
    if (!self || !self->peerLinks.contains(peer)) return;
    const std::uint32_t link = self->peerLinks[peer];
    Close(link, links[link].client, discard);
}

// Once the link is closed this is 0, even if its client has yet to poll the last data.
std::size_t MemoryNetwork::Undelivered(std::uint32_t server, std::uint32_t peer) const {
    auto self = endpoints.find(server);
    if (self == endpoints.end()) return 0;
    auto link = self->second.peerLinks.find(peer);
    if (link == self->second.peerLinks.end()) return 0;
    auto found = links.find(link->second);
    return found == links.end() ? 0 : found->second.undelivered;
}

// `notify` is the endpoint to be told; the other end of the link counts as the closer. With
// `discard` the notified side also loses what it has not polled.
void MemoryNetwork::Close(std::uint32_t linkId, std::uint32_t notify, bool discard) {
    // Copied, since the next line erases the link and both ends are still needed below.
    const Link link = links[linkId];
    links.erase(linkId);
    if (Endpoint* server = Find(link.server)) server->peerLinks.erase(link.peer);
    if (Endpoint* client = Find(link.client)) client->clientLink = 0;
    // The side that closed hears nothing more from the link.
    const std::uint32_t closer = notify == link.server ? link.client : link.server;
    if (Endpoint* self = Find(closer))
        std::erase_if(self->inbox, [&](const auto& entry) { return entry.second.link == linkId; });
    if (Endpoint* other = Find(notify); other && discard)
        std::erase_if(other->inbox, [&](const auto& entry) { return entry.second.link == linkId; });
    // The other side hears of it after everything sent before.
    const std::uint32_t peer = notify == link.server ? link.peer : 0;
    // Queued last at the current time, it sorts after all that is already due. Unreliable data
    // still delayed sorts behind it and is dropped in Poll.
    Deliver(notify, linkId, TransportEvent::Disconnected(peer), 0);
}

void MemoryNetwork::Deliver(std::uint32_t to, std::uint32_t link, TransportEvent event,
                            double delay) {
    Endpoint* target = Find(to);
    if (!target) return;
    auto found = links.find(link);
    // Only reliable data on its way to the client counts, which is what Undelivered reports to the
    // server. The flag travels with the entry so that Poll subtracts exactly what was added.
    const bool counted = found != links.end() && to == found->second.client &&
                         event.type == TransportEvent::Type::Data &&
                         event.channel == Channel::Reliable;
    if (counted) found->second.undelivered += event.data.size();
    // The sequence number keeps events with equal due times in sending order and makes each key
    // unique; emplace would silently skip a duplicate key.
    target->inbox.emplace(std::make_pair(now + delay, sequence++),
                          Pending{link, std::move(event), counted});
}

void MemoryNetwork::Poll(std::uint32_t endpoint, std::vector<TransportEvent>& events) {
    Endpoint* self = Find(endpoint);
    if (!self) return;
    // The small margin absorbs rounding: data sent at 0.1 with a latency of 0.2 is due at
    // 0.30000000000000004 and must still arrive in a poll at 0.3.
    while (!self->inbox.empty() && self->inbox.begin()->first.first <= now + 1e-12) {
        Pending pending = std::move(self->inbox.begin()->second);
        self->inbox.erase(self->inbox.begin());
        // The link may have been closed since the data was queued, and its count is then gone too.
        if (auto link = links.find(pending.link); pending.counted && link != links.end())
            link->second.undelivered -= pending.event.data.size();
        const bool closing = pending.event.type == TransportEvent::Type::Disconnected;
        // Events of refused connections carry link 0 and are left alone, as they may belong to
        // separate attempts.
        if (closing && pending.link) {
            // Late unreliable data of a closed link is dropped.
            std::erase_if(self->inbox,
                          [&](const auto& entry) { return entry.second.link == pending.link; });
        }
        events.push_back(std::move(pending.event));
    }
}

}  // namespace engine
