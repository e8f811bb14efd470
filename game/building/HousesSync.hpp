#pragma once

#include <cstdint>

#include "engine/net/NetworkBehaviour.hpp"

namespace game {

// A house's network side: the server can have every client put a networked object under the
// house. Nothing in the game sends it yet.
class HousesSync : public engine::NetworkBehaviour {
public:
    HousesSync();

    // Client: the networked object with network id `blockId` becomes a child of this house, and
    // the house's block list is refreshed.
    void RpcSyncHouse(std::uint32_t blockId);
};

}  // namespace game
