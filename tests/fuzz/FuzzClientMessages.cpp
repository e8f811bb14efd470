// Arbitrary messages from a server to a client world, after a welcome and one good spawn.
#include <cstddef>
#include <cstdint>

#include "tests/cluster/FakeServerSession.hpp"
#include "tests/fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    using namespace engine::test;
    FakeServerSession session(9000);
    auto& [cluster, fake, peer] = session;
    fake.Send(peer, raw::Spawn(2, "TestPlayer", 0, true));
    cluster.Step();
    for (const auto& message : fuzzing::SplitMessages(data, size)) {
        fake.Send(peer, message, message.size() % 2 ? Channel::Reliable : Channel::Unreliable);
        cluster.Step();
    }
    cluster.Advance(0.1);
    return 0;
}
