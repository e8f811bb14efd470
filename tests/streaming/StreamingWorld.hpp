#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.hpp"
#include "game/app/ComponentSet.hpp"
#include "game/connection/NetIdOf.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {

// The game's templates and those the streaming tests add: "Test_Recycler" (shown by the
// networking layer) and "Test_TwoColliders" (a deployable with two colliders).
// With the client's component set every world runs the presentation's components too.
std::shared_ptr<const engine::AssetCatalogue> StreamingCatalogue(
    ComponentSet set = ComponentSet::Server);

// Server: an object made from its template and spawned hidden from the networking layer.
engine::GameObject* SpawnWorldObject(JoinCluster& join, const std::string& key,
                                     const engine::Vec3& position, float yaw = 0);

// Walks the client's own character to `to` (the pose travels through the owner's route).
void Walk(JoinCluster& join, std::size_t client, const engine::Vec3& to, float speed = 40);
engine::Vec3 CharacterPosition(JoinCluster& join, std::size_t client);

// The client's copy of a streamed object.
engine::GameObject* Copy(JoinCluster& join, std::size_t client, std::uint32_t netId);
// The network ids of a player's streamed set.
std::set<std::uint32_t> StreamedIds(JoinCluster& join, std::size_t client);

}  // namespace game::test
