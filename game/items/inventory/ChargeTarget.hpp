#pragma once

#include <cstdint>

#include "game/core/GeneratedNetworkCode.hpp"

namespace engine {
class World;
}

namespace game {

// The server's own judgement of what a thrown satchel charge sticks to: the phone names the
// object, the server looks along the arc's last segment and attaches only to what it meets
// there.
class ChargeTarget {
public:
    // The network ids that name no object.
    static constexpr std::uint32_t None = 0;
    static constexpr std::uint32_t NoTarget = 1;
    // How far the look goes past the arc's end: the phone's arc ends on the surface it met.
    static constexpr float Extension = 0.5f;

    // `tNetId` when the last segment of the (checked) path meets a collider of that spawned
    // object or of its children; NoTarget otherwise.
    static std::uint32_t Resolve(engine::World& world, const PointList& trajectoryPoints,
                                 std::uint32_t tNetId);
};

}  // namespace game
