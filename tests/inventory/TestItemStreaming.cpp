/*
 * Streams world items to characters on a server world for as long as the object lives: the
 * constructor registers it as a frame system and as the world's streaming, and the destructor
 * undoes both, so the world must outlive it. After each frame it measures the distance from every
 * owned ItemStreamer to every Item and lets the item enter or leave. What is streamed is kept by
 * the streamers, which the other methods ask or notify.
 */
#include "tests/inventory/TestItemStreaming.hpp"

#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/items/inventory/Item.hpp"

namespace game::test {

TestItemStreaming::TestItemStreaming(engine::World& server, float radius)
    : server(server), radius(radius) {
    server.AddSystem(*this);
    WorldObjectStreaming::Install(server, this);
}

TestItemStreaming::~TestItemStreaming() {
    WorldObjectStreaming::Install(server, nullptr);
    server.RemoveSystem(*this);
}

bool TestItemStreaming::IsStreamedBy(engine::ConnectionId connection,
                                     const engine::GameObject& object) const {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        if (streamer->OwnerConnection() == connection && streamer->Streams(object)) return true;
    return false;
}

void TestItemStreaming::SyncItemAmount(engine::GameObject& item, int newAmount) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        streamer->SendAmount(item, newAmount);
}

// Streamers let go first, while the object still exists; the server destroys it last.
void TestItemStreaming::RemoveWorldObject(engine::GameObject& object) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>())
        streamer->StreamExit(object);
    engine::NetworkServer::Of(server).Destroy(object);
}

void TestItemStreaming::AfterFrame(engine::World&) {
    for (ItemStreamer* streamer : server.FindObjectsOfType<ItemStreamer>()) {
        if (streamer->OwnerConnection() == engine::kNoConnection) continue;
        const engine::Vec3 around = streamer->GetTransform().Position();
        for (Item* item : server.FindObjectsOfType<Item>()) {
            engine::GameObject& object = item->GetGameObject();
            // Runs each frame, so StreamEnter and StreamExit are repeated for items whose state
            // did not change.
            if (glm::length(object.GetTransform().Position() - around) <= radius)
                streamer->StreamEnter(object);
            else
                streamer->StreamExit(object);
        }
    }
}

}  // namespace game::test
