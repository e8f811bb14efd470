#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.hpp"
#include "game/core/PlayerInfo.hpp"
#include "game/player/Explosion.hpp"
#include "tests/building/PlaceCluster.hpp"

namespace game::test {

// A server on flat ground with the shipped templates and two joined players: A (client 0)
// stands far off, B (client 1) is moved where a case wants its victim.
class BlastSite {
public:
    static constexpr std::size_t A = 0, B = 1;

    BlastSite();

    PlaceCluster& Cluster() { return cluster; }
    engine::World& Server() { return cluster.Server(); }
    PlayerInfo& Record(std::size_t i);
    // A block (after its probe went) or a deployable, spawned hidden as the game spawns them;
    // a bag or grave holds some wood.
    engine::GameObject& Spawn(const std::string& key, const engine::Vec3& at, float yaw = 0);
    // The server's own copy of an explosive template, fuse running.
    Explosion& Charge(const std::string& key, const engine::Vec3& at);
    // A block's or deployable's health; nothing for other objects.
    static std::optional<float> Health(const engine::GameObject& object);
    static void SetHealth(engine::GameObject& object, float health);

private:
    PlaceCluster cluster{2};
};

}  // namespace game::test
