/*
 * Runs one ENet host with a single peer on the caller's thread. Connect only starts the handshake;
 * Poll services the host and turns what ENet reports into transport events, under connection id 0.
 * Send merely adds to the framing, which Flush and Disconnect empty into ENet. A null peer means
 * there is no connection, and Poll and Send then do nothing.
 */
#include "engine/net/EnetClientTransport.hpp"

#include <enet/enet.h>

#include "engine/net/EnetLibrary.hpp"

namespace engine {

EnetClientTransport::EnetClientTransport() {
    EnsureEnetInitialised();
}

// Nobody services the host after this, so the server is told at once and no answer is awaited. The
// host goes last because it owns the peer's memory.
EnetClientTransport::~EnetClientTransport() {
    if (!host) return;
    if (peer) {
        enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
    }
    enet_host_destroy(host);
}

bool EnetClientTransport::Connect(const std::string& address, std::uint16_t port,
                                  std::string& error) {
    ENetAddress server{};
    if (enet_address_set_host(&server, address.c_str()) != 0) {
        error = "cannot resolve " + address;
        return false;
    }
    server.port = port;
    host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host) {
        error = "cannot open a socket";
        return false;
    }
    peer = enet_host_connect(host, &server, kChannelCount, 0);
    if (!peer) {
        error = "no connection slot";
        return false;
    }
    target = address + ":" + std::to_string(port);
    return true;
}

void EnetClientTransport::Poll(TransportEvents& events) {
    if (!host) return;
    ENetEvent event;
    // Handling an event can clear peer, which must end the loop before the next one is read.
    while (peer && enet_host_service(host, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected = true;
                events.push_back(TransportEvent::Connected(0));
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // A disconnect with no connect before it means the attempt failed, so the reason
                // goes in ahead of Disconnected.
                if (!connected)
                    events.push_back(TransportEvent::Failure(0, "no server answers at " + target));
                connected = false;
                peer = nullptr;
                events.push_back(TransportEvent::Disconnected(0));
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                const bool understood = framing.Receive(
                    0, ChannelOf(event), {event.packet->data, event.packet->dataLength}, events);
                enet_packet_destroy(event.packet);
                if (!understood) {
                    events.push_back(TransportEvent::Failure(0, "packet framing broken"));
                    // ENet raises no event for this kind of disconnect, so Disconnected is pushed
                    // by hand.
                    enet_peer_disconnect_now(peer, 0);
                    connected = false;
                    peer = nullptr;
                    events.push_back(TransportEvent::Disconnected(0));
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
}

void EnetClientTransport::Send(Channel channel, std::span<const std::uint8_t> data) {
    // Data sent before the connect event or after the end of the connection is dropped silently.
    if (peer && connected) framing.Add(channel, data);
}

void EnetClientTransport::FlushFraming() {
    framing.Flush([&](Channel channel, std::span<const std::uint8_t> packet) {
        if (peer) SendPacket(peer, channel, packet);
    });
}

void EnetClientTransport::Disconnect() {
    if (!peer) return;
    // Queued after everything sent so far; the flush puts it on the wire now.
    FlushFraming();
    enet_peer_disconnect(peer, 0);
    enet_host_flush(host);
    peer = nullptr;
    connected = false;
}

void EnetClientTransport::Flush() {
    if (!host) return;
    FlushFraming();
    enet_host_flush(host);
}

}  // namespace engine
