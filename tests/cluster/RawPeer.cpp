/*
 * Encodes network messages by hand and drives bare transports with them, so tests can say things
 * the real client and server would not. The builders return plain bytes, which RawClient or
 * RawServer sends and flushes at once. Incoming traffic is seen only by polling, after the cluster
 * has been stepped.
 */
#include "tests/cluster/RawPeer.hpp"

namespace engine::test {

namespace raw {
std::vector<std::uint8_t> Hello(const std::string& version, const std::string& dataHash,
                                const std::string& token) {
    NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(MessageType::Hello));
    w.WriteText(version);
    w.WriteText(dataHash);
    w.WriteText(token);
    return w.Take();
}

// The arguments must already be written in the order of the called method's parameters; nothing
// here checks them against callId.
std::vector<std::uint8_t> Call(MessageType type, std::uint32_t netId, std::uint32_t callId,
                               const NetWriter& arguments) {
    NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(type));
    w.WriteUInt32(netId);
    w.WriteUInt32(callId);
    w.WriteBytes(arguments.Bytes());
    return w.Take();
}

std::vector<std::uint8_t> Welcome(std::uint32_t connection) {
    NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(MessageType::Welcome));
    w.WriteUInt32(connection);
    return w.Take();
}

// The rotation is fixed to identity; the reader still expects one after the position.
std::vector<std::uint8_t> Spawn(std::uint32_t netId, const std::string& assetKey,
                                std::uint32_t sceneId, bool owned, const Vec3& position) {
    NetWriter w;
    w.WriteByte(static_cast<std::uint8_t>(MessageType::Spawn));
    w.WriteUInt32(netId);
    w.WriteText(assetKey);
    w.WriteUInt32(sceneId);
    w.WriteFlag(owned);
    w.WriteVector(position);
    w.WriteRotation(Identity());
    return w.Take();
}
}  // namespace raw

RawClient::RawClient(std::shared_ptr<MemoryNetwork> network, std::string from)
    : transport(std::move(network), std::move(from)) {}

void RawClient::Connect(std::uint16_t port, const std::string& address) {
    std::string error;
    transport.Connect(address, port, error);
}

void RawClient::Send(std::span<const std::uint8_t> bytes, Channel channel) {
    transport.Send(channel, bytes);
    transport.Flush();
}

// Returns the member that the next Poll fills again, so read the events before calling Poll or
// Disconnected.
const TransportEvents& RawClient::Poll() {
    transport.Poll(events);
    return events;
}

// Polls by itself and looks only at the events that poll yields.
bool RawClient::Disconnected() {
    for (const TransportEvent& event : Poll())
        if (event.type == TransportEvent::Type::Disconnected) return true;
    return false;
}

RawServer::RawServer(std::shared_ptr<MemoryNetwork> network, std::uint16_t port)
    : transport(std::move(network)) {
    std::string error;
    transport.Listen("127.0.0.1", port, error);
}

void RawServer::Send(std::uint32_t peer, std::span<const std::uint8_t> bytes, Channel channel) {
    transport.Send(peer, channel, bytes);
    transport.Flush();
}

const TransportEvents& RawServer::Poll() {
    transport.Poll(events);
    return events;
}

// Finds the Connected event in a poll of its own, so the client's connect must have been delivered
// before this is called.
std::uint32_t RawServer::FirstPeer() {
    for (const TransportEvent& event : Poll())
        if (event.type == TransportEvent::Type::Connected) return event.peer;
    return 0;
}

}  // namespace engine::test
