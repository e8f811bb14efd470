#pragma once

#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"

namespace game {

// The object's network id; 0 when it is not a networked object.
inline std::uint32_t NetIdOf(const engine::GameObject& object) {
    const auto* identity = object.GetComponent<engine::NetworkIdentity>();
    return identity ? identity->NetId() : 0;
}

}  // namespace game
