/*
 * Builds a session in which one client world has connected to a scripted server and been sent its
 * Welcome.
 */
#include "tests/cluster/FakeServerSession.hpp"

namespace engine::test {

namespace {
ClusterOptions OneUnconnectedClient() {
    ClusterOptions options;
    options.clients = 1;
    options.connectClients = false;
    return options;
}
}  // namespace

FakeServerSession::FakeServerSession(std::uint16_t port, int maxMalformedMessages)
    : cluster(OneUnconnectedClient()), fake(cluster.SharedNetwork(), port) {
    ClientOptions client = cluster.ClientOptionsFor(0);
    client.port = port;
    client.maxMalformedMessages = maxMalformedMessages;
    cluster.Connect(0, client);
    // The connect must reach the fake server before FirstPeer polls, or peer would be 0 and the
    // Welcome would go nowhere.
    cluster.Step();
    peer = fake.FirstPeer();
    fake.Send(peer, raw::Welcome(1));
}

}  // namespace engine::test
