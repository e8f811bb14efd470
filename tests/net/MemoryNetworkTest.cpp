/*
 * Tests the in-memory network that stands in for sockets: delay and loss, the order of data and
 * close, and failed or ended connections. Wire joins one server and one client over a shared
 * network and keeps the peer id the server was given. Each test sends on one end, and the helpers
 * flush that end before polling the other, as sent messages are handed over at the end of a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"

namespace engine {
namespace {

using Type = TransportEvent::Type;

struct Wire {
    explicit Wire(MemoryNetwork::Options options = {})
        : network(std::make_shared<MemoryNetwork>(options)), server(network), client(network) {
        // The server must listen before the client connects. Polling the server yields the new
        // peer's id, and at() throws if no event came. The client is polled as well, so that its
        // own connect event does not turn up in a later test's results.
        std::string error;
        server.Listen("127.0.0.1", 5000, error);
        client.Connect("127.0.0.1", 5000, error);
        TransportEvents events;
        server.Poll(events);
        peer = events.at(0).peer;
        client.Poll(events);
    }
    // What arrived after the other end's frame ended.
    TransportEvents ServerEvents() {
        client.Flush();
        TransportEvents events;
        server.Poll(events);
        return events;
    }
    TransportEvents ClientEvents() {
        server.Flush();
        TransportEvents events;
        client.Poll(events);
        return events;
    }
    // Declared before the transports because members are initialised in declaration order and both
    // transports are built from it.
    std::shared_ptr<MemoryNetwork> network;
    MemoryServerTransport server;
    MemoryClientTransport client;
    std::uint32_t peer = 0;
};

// The braces make a vector holding one element of this value, not a vector of that many zeros.
std::vector<std::uint8_t> Byte(std::uint8_t value) {
    return {value};
}

TEST(MemoryNetwork, LatencyAndLossTouchOnlyTheUnreliableChannel) {
    // The fixed seed makes the same messages get lost on each run, so the bounds checked below
    // cannot fail by chance.
    Wire wire({.unreliableLatency = 0.1, .unreliableLoss = 0.5, .seed = 3});
    for (std::uint8_t i = 0; i < 100; ++i) {
        wire.client.Send(Channel::Reliable, Byte(i));
        wire.client.Send(Channel::Unreliable, Byte(i));
        wire.client.Flush();  // a frame each: one packet per channel
    }
    auto now = wire.ServerEvents();
    ASSERT_EQ(now.size(), 100u);  // every reliable message, in order, none of the others yet
    for (std::uint8_t i = 0; i < 100; ++i) {
        EXPECT_EQ(now[i].channel, Channel::Reliable);
        EXPECT_EQ(now[i].data, Byte(i));
    }
    // The clock moves only when set. At exactly 0.1 the messages sent with a latency of 0.1 are
    // due, and about half of the 100 should have survived.
    wire.network->SetTime(0.1);
    auto later = wire.ServerEvents();
    EXPECT_GT(later.size(), 20u);
    EXPECT_LT(later.size(), 80u);
    // Strictly rising values show that the survivors kept their order and that none came twice.
    for (std::size_t i = 1; i < later.size(); ++i) EXPECT_LT(later[i - 1].data, later[i].data);
}

TEST(MemoryNetwork, ADisconnectArrivesAfterWhatWasSentAndTheCloserHearsNothing) {
    Wire wire;
    wire.client.Send(Channel::Reliable, Byte(1));
    wire.server.Send(wire.peer, Channel::Reliable, Byte(2));
    wire.server.Disconnect(wire.peer);
    wire.server.Send(wire.peer, Channel::Reliable, Byte(3));  // too late
    auto client = wire.ClientEvents();
    ASSERT_EQ(client.size(), 2u);
    EXPECT_EQ(client[0].data, Byte(2));
    EXPECT_EQ(client[1].type, Type::Disconnected);
    EXPECT_TRUE(wire.ServerEvents().empty());  // the client's message died with the link
}

TEST(MemoryNetwork, ConnectingToNothingFails) {
    auto network = std::make_shared<MemoryNetwork>();
    MemoryClientTransport client(network);
    std::string error;
    // The result of Connect is not looked at: the failure is expected as events, an error and then
    // the disconnect.
    client.Connect("127.0.0.1", 1234, error);
    TransportEvents events;
    client.Poll(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::Error);
    EXPECT_EQ(events[1].type, Type::Disconnected);
}

TEST(MemoryNetwork, AClosedTransportDisconnectsItsPeers) {
    Wire wire;
    {
        MemoryClientTransport second(wire.network);
        std::string error;
        second.Connect("127.0.0.1", 5000, error);
        // Takes the connect event out of the queue, so that the poll after the scope sees only
        // what the destructor of the second client caused.
        EXPECT_EQ(wire.ServerEvents().at(0).type, Type::Connected);
    }
    auto events = wire.ServerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::Disconnected);
    EXPECT_NE(events[0].peer, wire.peer);
    // A second listener on the same port is refused.
    MemoryServerTransport other(wire.network);
    std::string error;
    EXPECT_FALSE(other.Listen("127.0.0.1", 5000, error));
}

}  // namespace
}  // namespace engine
