/*
 * Builds a cluster of joined players whose wires count the remote calls they deliver, and answers
 * how often a client got a given call. The cluster options put a counting transport on each phone,
 * which reads the head of every data message as it is polled and adds to a table shared with the
 * cluster object. The constructor then stands the players side by side, so a test can begin at
 * once. Tests drive the joined cluster and afterwards read the table by client index and call id.
 */
#include "tests/social/SocialCluster.hpp"

#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MessageType.hpp"
#include "engine/net/NetReader.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {

namespace {
// The in-memory wire of one phone, counting each remote call it delivers.
class CountingTransport : public engine::MemoryClientTransport {
public:
    CountingTransport(std::shared_ptr<engine::MemoryNetwork> network,
                      std::shared_ptr<std::vector<std::map<std::uint32_t, std::size_t>>> counts,
                      std::size_t index)
        : MemoryClientTransport(std::move(network)), counts(std::move(counts)), index(index) {}

    // Counts only the events this poll appended: the caller's list may already hold others, and
    // starting from 0 would count those again.
    void Poll(engine::TransportEvents& events) override {
        const std::size_t before = events.size();
        MemoryClientTransport::Poll(events);
        for (std::size_t i = before; i < events.size(); ++i) {
            if (events[i].type != engine::TransportEvent::Type::Data) continue;
            engine::NetReader reader(events[i].data);
            const auto type = static_cast<engine::MessageType>(reader.ReadByte());
            if (type != engine::MessageType::ClientCall) continue;
            reader.ReadUInt32();  // the object
            const std::uint32_t call = reader.ReadUInt32();
            // A message too short to hold both ids leaves the reader failed and adds no entry.
            if (!reader.Failed()) ++(*counts)[index][call];
        }
    }

private:
    // Shared with the cluster object. The row is found by index each time because the outer vector
    // grows as clients join, which could leave a reference to a row dangling.
    std::shared_ptr<std::vector<std::map<std::uint32_t, std::size_t>>> counts;
    std::size_t index;
};

std::shared_ptr<std::vector<std::map<std::uint32_t, std::size_t>>> NewCounts() {
    return std::make_shared<std::vector<std::map<std::uint32_t, std::size_t>>>();
}
}  // namespace

// The table has to exist before the join member is built, since the options hook captures it
// there; the class declares the two in that order.
SocialCluster::SocialCluster(std::size_t clients)
    : counts(NewCounts()),
      join(clients, nullptr, JoinCluster::ServerWorld::Managers,
           [counts = counts](engine::test::ClusterOptions& options) {
               // Phones run the presentation: the panels' controls and texts.
               options.clientCatalogue = GameCatalogue(nullptr, ComponentSet::Client);
               // Each transport adds a row and takes its number, so row i is client i as long as
               // transports are made once per client in joining order: the third one gets index 2.
               options.clientTransport = [counts](std::shared_ptr<engine::MemoryNetwork> wire) {
                   counts->emplace_back();
                   return std::make_unique<CountingTransport>(std::move(wire), counts,
                                                              counts->size() - 1);
               };
           }) {
    // Together near the first spawn point, well within an invitation's reach.
    const engine::Vec3 at = join.Body(0)->GetTransform().Position();
    // Player i stands i units along x from player 0. Both the server's body and the phone's own
    // copy are moved, so Own(i) must already be there.
    for (std::size_t i = 0; i < clients; ++i) {
        const engine::Vec3 place = at + engine::Vec3(float(i), 0, 0);
        join.Body(static_cast<int>(i))->GetTransform().SetPosition(place);
        Own(i)->GetTransform().SetPosition(place);
    }
    join.Cluster().Advance(0.2);
}

engine::GameObject* SocialCluster::Own(std::size_t client) {
    PlayerManager* manager = join.ClientManager(client);
    return manager ? manager->character.Get() : nullptr;
}

// Reuses the chunk system of the client's world and adds one only when there is none, so a
// repeated call does not make a second. The client's character must have spawned.
void SocialCluster::MakeLocal(std::size_t client) {
    engine::World& world = Client(client);
    FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(world);
    if (!chunks) chunks = &world.CreateObject("Chunks").AddComponent<FarhollowChunkSystem>();
    chunks->character = Own(client);
    Own(client)->FindChild("PlayerCamera")->SetActive(true);
    Own(client)->FindChild("PlayerCanvas")->SetActive(true);
}

// A client without a row and a call that never arrived both give 0; looking up with find keeps the
// question from adding an entry.
std::size_t SocialCluster::Count(std::size_t client, std::uint32_t callId) const {
    if (client >= counts->size()) return 0;
    const auto& calls = (*counts)[client];
    const auto found = calls.find(callId);
    return found == calls.end() ? 0 : found->second;
}

}  // namespace game::test
