#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace game {

// On a client-side world object built from a streaming message: the network id of the server
// object it stands for.
class MyNetworkIdentity : public engine::Component {
public:
    std::uint32_t netId = 0;
};

}  // namespace game
