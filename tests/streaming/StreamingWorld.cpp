/*
 * Sets up and reads both sides of object streaming in a join cluster: objects spawned on the
 * server, a client's character that walks to them, and the copies that client holds. A test spawns
 * from the added templates, walks the character, then compares the server's triggered set with the
 * client's copies by network id. Walk steps the cluster itself, so the results are meant to be
 * read after it returns.
 */
#include "tests/streaming/StreamingWorld.hpp"

#include <glm/geometric.hpp>

#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/connection/Yaw.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {

std::shared_ptr<const engine::AssetCatalogue> StreamingCatalogue(ComponentSet set) {
    return GameCatalogue(nlohmann::json::parse(R"({"templates": [
        {"key": "Test_Recycler", "tag": "Recycler", "layer": "PlacementObject", "components": [
            {"type": "NetworkIdentity"}, {"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"key": "Test_TwoColliders", "tag": "Storage", "layer": "PlacementObject", "components": [
            {"type": "NetworkIdentity"}, {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "SphereCollider", "radius": 3},
            {"type": "ObjectInfo", "assetReferenceName": "Test_TwoColliders"}]}
    ]})"),
                         set);
}

engine::GameObject* SpawnWorldObject(JoinCluster& join, const std::string& key,
                                     const engine::Vec3& position, float yaw) {
    return engine::NetworkServer::Of(join.Server())
        .Spawn(key, position, YawRotation(yaw), {.hidden = true});
}

engine::Vec3 CharacterPosition(JoinCluster& join, std::size_t client) {
    return join.ClientManager(client)->character->GetTransform().Position();
}

void Walk(JoinCluster& join, std::size_t client, const engine::Vec3& to, float speed) {
    // Only the client's body is moved here; the server's copy follows as the cluster steps. The
    // raised moveSpeed stays set after the walk.
    engine::GameObject& body = *join.ClientManager(client)->character;
    // Faster than a character runs: the server's copy is told to allow it.
    join.ServerManager(client)->character->GetComponent<engine::MyTransformSync>()->moveSpeed =
        speed;
    const double frame = join.Frame();
    while (true) {
        const engine::Vec3 at = body.GetTransform().Position();
        const engine::Vec3 left = to - at;
        const float step = speed * static_cast<float>(frame);
        // Arrival is checked before the division below, so a character already at the target
        // leaves the loop instead of dividing by a length of 0. At speed 40 and a frame of 0.02 s
        // a step is 0.8 units: a walk of 10 takes 12 steps, then the last 0.4 is set exactly. The
        // speed must be positive, or a distant target is never reached.
        if (glm::length(left) <= step) {
            body.GetTransform().SetPosition(to);
            break;
        }
        body.GetTransform().SetPosition(at + left * (step / glm::length(left)));
        join.Cluster().Step();
    }
    // The last pose reaches the server, its trigger pass runs and the copies are built.
    join.Cluster().Advance(0.3);
}

engine::GameObject* Copy(JoinCluster& join, std::size_t client, std::uint32_t netId) {
    return StreamedCopies::Of(join.Client(client)).Find(netId);
}

std::set<std::uint32_t> StreamedIds(JoinCluster& join, std::size_t client) {
    std::set<std::uint32_t> ids;
    // Entries whose object is null have no network id to read and are left out.
    for (const auto& [id, object] : join.ServerManager(client)->triggeredObjects)
        if (object) ids.insert(NetIdOf(*object));
    return ids;
}

}  // namespace game::test
