#pragma once

#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace game {

// Server: how an opener finds the container a command names and judges the player's reach.
class ContainerLookup {
public:
    // Added to an opener's reach: the latency between the phone's aim and the server's copy of
    // the character, and the aim meeting the container's side rather than its centre.
    static constexpr float ReachTolerance = 3;

    // The `Script` of the spawned object named by `netId`; null when there is none, it lacks the
    // component or its removal has begun.
    template <class Script>
    static Script* Find(engine::World& world, std::uint32_t netId) {
        engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(netId);
        if (!identity || identity->GetGameObject().IsDestroying()) return nullptr;
        return identity->GetGameObject().GetComponent<Script>();
    }

    // Whether `object` lies within `reach` (plus the tolerance) of the server's copy of the
    // character.
    static bool InReach(const engine::GameObject& character, const engine::GameObject& object,
                        float reach);
};

}  // namespace game
