#pragma once

#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/core/MyNetworkIdentity.hpp"

namespace game {

// The network id a world object is named by: a client's streamed copy carries the server
// object's id in its MyNetworkIdentity, the server's object its own. 0 for neither.
inline std::uint32_t WorldObjectId(const engine::GameObject& object) {
    if (const auto* copy = object.GetComponent<MyNetworkIdentity>()) return copy->netId;
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    return identity ? identity->NetId() : 0;
}

}  // namespace game
