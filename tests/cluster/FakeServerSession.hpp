#pragma once

#include <cstdint>

#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace engine::test {

// One client world connected to a scripted raw server instead of a real one, past the
// handshake: the test sends it whatever the server's side of the wire should say.
struct FakeServerSession {
    explicit FakeServerSession(std::uint16_t port, int maxMalformedMessages = 16);

    TestCluster cluster;
    RawServer fake;
    std::uint32_t peer = 0;
};

}  // namespace engine::test
