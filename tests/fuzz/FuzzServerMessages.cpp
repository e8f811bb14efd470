// Arbitrary messages from a connected peer to a server world (with one well-behaved client
// joined), before or after a valid handshake.
#include <cstddef>
#include <cstdint>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    using namespace engine::test;
    if (size == 0) return 0;
    ClusterOptions options;
    options.clients = 1;
    TestCluster cluster(options);
    RawClient raw(cluster.SharedNetwork());
    raw.Connect(cluster.ServerNet().Port());
    if (data[0] & 1) raw.Send(raw::Hello("test-build", "test-data", "dev:fuzz:Fuzz"));
    cluster.Step();
    for (const auto& message : fuzzing::SplitMessages(data + 1, size - 1)) {
        raw.Send(message, message.size() % 2 ? Channel::Reliable : Channel::Unreliable);
        cluster.Step();
    }
    cluster.Advance(0.1);
    return 0;
}
