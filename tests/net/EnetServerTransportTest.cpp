#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/net/EnetPeerIds.hpp"
#include "tests/net/TransportPair.hpp"

namespace engine::test {
namespace {

// The server's ENet host runs on its own thread: these cases are about what the game thread's
// calls and that thread may do to each other.

Bytes Numbered(std::size_t number, std::size_t size) {
    Bytes message(size);
    for (std::size_t i = 0; i < size; ++i) message[i] = static_cast<std::uint8_t>(number * 7 + i);
    return message;
}

// Whether `got` is `want`; if not, where it first differs (rather than every message).
testing::AssertionResult Same(const std::vector<Bytes>& got, const std::vector<Bytes>& want) {
    const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    if (differ.first == got.end() && differ.second == want.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << got.size() << " messages of " << want.size() << ", the first wrong one at "
           << (differ.first - got.begin());
}

bool Has(const TransportEvents& events, TransportEvent::Type type) {
    return std::any_of(events.begin(), events.end(),
                       [&](const TransportEvent& e) { return e.type == type; });
}

// Polls `to` (and the server) until `done` or about five seconds.
void PollUntil(TransportPair& pair, ClientTransport& to, TransportEvents& atServer,
               TransportEvents& atClient, const std::function<bool()>& done) {
    for (int i = 0; i < 2500 && !done(); ++i) pair.Poll(to, atServer, atClient);
}

TransportPair Listening() {
    TransportPair pair = Enet();
    std::string error;
    EXPECT_TRUE(pair.server->Listen("127.0.0.1", 0, error)) << error;
    return pair;
}

TEST(EnetServerTransport, WhatWasSentBeforeADisconnectArrivesBeforeTheClose) {
    // Flushes in quick turn find the network thread still sending the last batch, and the
    // messages then travel in a later one, still ahead of the close.
    for (const int frames : {1, 40}) {
        SCOPED_TRACE(frames);
        TransportPair pair = Listening();
        const std::uint32_t peer = pair.Connect(*pair.client);
        ASSERT_NE(peer, 0u);
        std::vector<Bytes> sent;
        for (int frame = 0; frame < frames; ++frame) {
            for (std::size_t size : {40, 1500, 3000}) {
                sent.push_back(Numbered(sent.size(), size));
                pair.server->Send(peer, Channel::Reliable, sent.back());
            }
            if (frame + 1 < frames) pair.server->Flush();
        }
        pair.server->Disconnect(peer);
        pair.server->Send(peer, Channel::Reliable, Bytes{1});  // after the close: nowhere
        pair.server->Flush();

        TransportEvents atServer, atClient;
        PollUntil(pair, *pair.client, atServer, atClient,
                  [&] { return Has(atClient, TransportEvent::Type::Disconnected); });
        ASSERT_FALSE(atClient.empty());
        EXPECT_EQ(atClient.back().type, TransportEvent::Type::Disconnected);
        EXPECT_TRUE(Same(DataOf(atClient, Channel::Reliable), sent));
        // A peer closed by the server is not reported back to it.
        EXPECT_TRUE(atServer.empty());
        pair.server->Stop();
    }
}

// The game thread hears that a peer left only when it polls; until then it goes on sending to
// the peer, while the network thread may already have given the peer's slot to a newcomer.
TEST(EnetServerTransport, APeerLeavingWhileTheGameStillSendsToItReachesNoLaterPeer) {
    TransportPair pair = Listening();
    const std::uint32_t first = pair.Connect(*pair.client);
    ASSERT_NE(first, 0u);
    const std::uint32_t both[] = {first, first};
    auto sendToFirst = [&] {
        pair.server->Send(first, Channel::Reliable, Bytes{1});
        pair.server->Send(first, Channel::Unreliable, Bytes{1});
        pair.server->SendToMany(both, Channel::Reliable, Bytes{2});
        pair.server->Flush();
    };
    pair.client->Disconnect();
    // Time for the network thread to see the peer leave and free its slot.
    for (int i = 0; i < 50; ++i) {
        sendToFirst();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto later = pair.Another();
    std::string error;
    ASSERT_TRUE(later->Connect("127.0.0.1", pair.server->Port(), error)) << error;
    TransportEvents atLater;
    for (int i = 0; i < 2500 && !Has(atLater, TransportEvent::Type::Connected); ++i) {
        sendToFirst();
        later->Poll(atLater);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(Has(atLater, TransportEvent::Type::Connected));
    for (int i = 0; i < 20; ++i) {
        sendToFirst();
        later->Poll(atLater);
    }

    TransportEvents atServer;
    PollUntil(pair, *later, atServer, atLater,
              [&] { return Has(atServer, TransportEvent::Type::Connected); });
    ASSERT_EQ(atServer.size(), 2u);
    EXPECT_EQ(atServer[0].type, TransportEvent::Type::Disconnected);
    EXPECT_EQ(atServer[0].peer, first);
    EXPECT_EQ(atServer[1].type, TransportEvent::Type::Connected);
    const std::uint32_t second = atServer[1].peer;
    EXPECT_NE(second, first);
    ASSERT_EQ(SlotOfPeer(second), SlotOfPeer(first));  // the case at stake

    sendToFirst();
    pair.server->Send(second, Channel::Reliable, Bytes{3});
    pair.server->Flush();
    PollUntil(pair, *later, atServer, atLater,
              [&] { return !DataOf(atLater, Channel::Reliable).empty(); });
    for (int i = 0; i < 20; ++i) pair.Poll(*later, atServer, atLater);
    EXPECT_EQ(DataOf(atLater, Channel::Reliable), (std::vector<Bytes>{{3}}));
    EXPECT_TRUE(DataOf(atLater, Channel::Unreliable).empty());
    EXPECT_EQ(pair.server->Unsent(first), 0u);
    later->Disconnect();
    pair.server->Stop();
}

// Stopping with messages pending: a peer closed just before still gets what was sent to it
// first; an open one is closed at once, whatever was queued for it.
TEST(EnetServerTransport, StopWithMessagesPendingClosesEveryPeer) {
    TransportPair pair = Listening();
    const std::uint32_t closing = pair.Connect(*pair.client);
    auto open = pair.Another();
    const std::uint32_t staying = pair.Connect(*open);
    ASSERT_NE(closing, 0u);
    ASSERT_NE(staying, 0u);
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 50; ++i) pair.server->Send(staying, Channel::Reliable, Bytes(1000));
        pair.server->Flush();
    }
    pair.server->Send(staying, Channel::Reliable, Bytes(1000));
    pair.server->Send(closing, Channel::Reliable, Bytes{4});
    pair.server->Disconnect(closing);
    pair.server->Stop();
    pair.server->Send(staying, Channel::Reliable, Bytes{5});  // a stopped transport sends nothing
    pair.server->Flush();

    TransportEvents atClosing, atOpen, none;
    for (int i = 0; i < 2500 && (DataOf(atClosing, Channel::Reliable).empty() ||
                                 !Has(atOpen, TransportEvent::Type::Disconnected));
         ++i) {
        pair.client->Poll(atClosing);
        open->Poll(atOpen);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(DataOf(atClosing, Channel::Reliable), (std::vector<Bytes>{{4}}));
    EXPECT_TRUE(Has(atOpen, TransportEvent::Type::Disconnected));
    for (const Bytes& message : DataOf(atOpen, Channel::Reliable)) EXPECT_EQ(message.size(), 1000u);
}

TEST(EnetServerTransport, ManyFramesOfTrafficInBothDirectionsKeepTheirOrder) {
    TransportPair pair = Listening();
    const std::uint32_t peer = pair.Connect(*pair.client);
    ASSERT_NE(peer, 0u);
    std::vector<Bytes> toClient, toServer;
    TransportEvents atServer, atClient;
    for (int frame = 0; frame < 300; ++frame) {
        for (std::size_t size : {12, 300, frame % 25 == 0 ? 5000 : 60}) {
            toClient.push_back(Numbered(toClient.size(), size));
            pair.server->Send(peer, Channel::Reliable, toClient.back());
            toServer.push_back(Numbered(toServer.size() + 3, size));
            pair.client->Send(Channel::Reliable, toServer.back());
        }
        pair.server->Flush();
        pair.client->Flush();
        pair.server->Poll(atServer);
        pair.client->Poll(atClient);
        if (frame % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PollUntil(pair, *pair.client, atServer, atClient, [&] {
        return DataOf(atClient, Channel::Reliable).size() >= toClient.size() &&
               DataOf(atServer, Channel::Reliable).size() >= toServer.size();
    });
    EXPECT_TRUE(Same(DataOf(atClient, Channel::Reliable), toClient));
    EXPECT_TRUE(Same(DataOf(atServer, Channel::Reliable), toServer));
    for (const TransportEvent& e : atServer) EXPECT_EQ(e.peer, peer);
    pair.client->Disconnect();
    pair.server->Stop();
}

}  // namespace
}  // namespace engine::test
