// Arbitrary messages from a server to a client world, after a welcome and one good spawn.
#include <cstddef>
#include <cstdint>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    using namespace engine::testing;
    ClusterOptions options;
    options.clients = 1;
    options.connectClients = false;
    TestCluster cluster(options);
    RawServer fake(cluster.SharedNetwork(), 9000);
    ClientOptions client = cluster.ClientOptionsFor(0);
    client.port = 9000;
    cluster.Connect(0, client);
    cluster.Step();
    const std::uint32_t peer = fake.FirstPeer();
    fake.Send(peer, raw::Welcome(1));
    fake.Send(peer, raw::Spawn(2, "TestPlayer", 0, true));
    cluster.Step();
    for (const auto& message : fuzzing::SplitMessages(data, size)) {
        fake.Send(peer, message, message.size() % 2 ? Channel::Reliable : Channel::Unreliable);
        cluster.Step();
    }
    cluster.Advance(0.1);
    return 0;
}
