#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/NetWriter.hpp"
#include "engine/net/RemoteCall.hpp"
#include "engine/net/TypeName.hpp"
#include "game/app/server/NetworkServerSpawner.hpp"
#include "game/terrain/BushTable.hpp"
#include "game/terrain/ResourceNodeTable.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "tests/cluster/RawPeer.hpp"
#include "tests/cluster/TestCluster.hpp"

namespace game::test {

// A node table row of the given kind at (x, y, z).
ResourceNodeEntry Node(int index, float x, float z, const char* key = "Node_Stone");

// A server and joined clients over the in-memory wire, every world reading `nodes` and
// `bushes` and the real item tables.
// Arguments in wire order.
template <class... A>
engine::NetWriter Args(const A&... values) {
    engine::NetWriter writer;
    (engine::NetCodec<A>::Write(writer, values), ...);
    return writer;
}

class NodeCluster {
public:
    // With `phoneControls` the phones load the client's components, so that their screens'
    // controls and texts are real.
    NodeCluster(std::size_t clients, std::vector<ResourceNodeEntry> nodes,
                std::vector<BushEntry> bushes = {}, bool phoneControls = false);

    engine::test::TestCluster& Cluster() { return *cluster; }
    engine::World& Server() { return cluster->Server(); }
    engine::World& Client(std::size_t index) { return cluster->Client(index); }
    ResourceHealthManager& ServerNodes() { return *ResourceHealthManager::Instance(Server()); }
    ResourceHealthManager& ClientNodes(std::size_t index) {
        return *ResourceHealthManager::Instance(Client(index));
    }
    // The client's own character, and its copy on the server.
    engine::GameObject* Body(std::size_t client);
    engine::GameObject* ServerBody(std::size_t client);
    // Puts the client's character, and its copy on the server, at `position`.
    void MoveBody(std::size_t client, const engine::Vec3& position);
    // What the loading sequence does: the character becomes the pass's target, the first pass
    // starts; waits until it has ended.
    void StartPasses(std::size_t client);
    std::size_t AddClient();
    // A command of component `C` on the client's own character, written as a forged client
    // would: any arguments, straight onto the wire.
    template <class C>
    void SendRaw(std::size_t client, const std::string& call, const engine::NetWriter& arguments) {
        cluster->ClientNet(client).Transport()->Send(
            engine::Channel::Reliable,
            engine::test::raw::Call(engine::MessageType::Command, BodyId(client),
                                    engine::RemoteCallId(engine::TypeName<C>(), call), arguments));
    }
    std::uint32_t BodyId(std::size_t client);

private:
    void Prepare(engine::World& world);
    void PrepareClient(std::size_t index);

    std::unique_ptr<engine::test::TestCluster> cluster;
    std::shared_ptr<const ResourceNodeTable> nodes;
    std::shared_ptr<const BushTable> bushes;
    std::unique_ptr<NetworkServerSpawner> spawner;
};

}  // namespace game::test
