/*
 * Builds a server and clients with the item tables, node and bush rows and managers that the node
 * tests need. The worlds are prepared while still unconnected, then joined, and the constructor
 * returns after waiting for each client's character. The same table objects and the same spawner
 * are shared by all worlds of a cluster. The helpers then find a client's character on either
 * side, move both copies together, or start the client's node pass.
 */
#include "tests/nodes/NodeCluster.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/Presentation.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {

namespace {
// Loaded from disk on first use and kept for the whole test program, so further clusters reuse the
// same tables.
std::shared_ptr<const GameTables> ItemTables() {
    static const std::shared_ptr<const GameTables> tables =
        GameTables::Load(std::filesystem::path(FH_SOURCE_DIR) / "data" / "tables");
    return tables;
}

// A client world can hold managers of other players too; ownership picks its own. Null until that
// one has arrived.
PlayerManager* OwnManager(engine::World& world) {
    for (PlayerManager* manager : world.FindObjectsOfType<PlayerManager>(true))
        if (manager->IsOwned()) return manager;
    return nullptr;
}
}  // namespace

// The height is 0 and the start health 500; a test that needs other values changes the returned
// entry before building the cluster.
ResourceNodeEntry Node(int index, float x, float z, const char* key) {
    ResourceNodeEntry entry;
    entry.listIndex = index;
    entry.key = key;
    entry.position = engine::Vec3(x, 0, z);
    entry.startHealth = 500;
    return entry;
}

NodeCluster::NodeCluster(std::size_t clients, std::vector<ResourceNodeEntry> nodeRows,
                         std::vector<BushEntry> bushRows, bool phoneControls) {
    // Filled through a writable pointer first, then kept as a pointer to const, so the worlds can
    // only read the table.
    auto nodeTable = std::make_shared<ResourceNodeTable>();
    nodeTable->nodes = std::move(nodeRows);
    nodes = nodeTable;
    auto bushTable = std::make_shared<BushTable>();
    bushTable->bushes = std::move(bushRows);
    bushes = bushTable;

    engine::test::ClusterOptions options;
    options.clients = clients;
    options.catalogue = GameCatalogue();
    if (phoneControls) options.clientCatalogue = GameCatalogue(nullptr, ComponentSet::Client);
    options.server.playerTemplate = "PlayerManager";
    // Connecting is held back because the worlds still lack their tables and managers; ConnectAll
    // below does it once they are ready.
    options.connectClients = false;
    // Coarse frames: the cool-downs run for half an hour of simulated time.
    options.frame = 1.0 / 20;
    cluster = std::make_unique<engine::test::TestCluster>(options);
    // Made before the first Prepare, which hands its pointer to the world.
    spawner = std::make_unique<NetworkServerSpawner>(Server());
    Prepare(Server());
    for (std::size_t i = 0; i < clients; ++i) PrepareClient(i);
    cluster->ConnectAll();
    for (std::size_t i = 0; i < clients; ++i)
        cluster->AdvanceUntil([&] { return Body(i) != nullptr; });
}

// Used for the server and the clients alike. The tables go in before the two manager templates are
// instantiated, so a component that reads them at its start finds them.
void NodeCluster::Prepare(engine::World& world) {
    world.Statics<WorldContent>() = {ItemTables(), spawner.get(), nullptr};
    NodeTables::Of(world) = {nodes, bushes};
    // Item definitions are looked up through the world scene's GameManager.
    auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
    manager.SetTables(ItemTables());
    manager.SetSpawner(spawner.get());
    engine::Assets::Of(world).Instantiate("GameMultiplayerManager");
    engine::Assets::Of(world).Instantiate("ResourceHealthManager");
}

void NodeCluster::PrepareClient(std::size_t index) {
    engine::World& world = Client(index);
    Prepare(world);
    // The shipped animators and sounds, as the client program loads them.
    engine::Presentation::Of(world).Start({.headless = true, .dataFolder = FH_SOURCE_DIR "/data"});
    auto& loading = world.CreateObject("LoadingSceneManager").AddComponent<LoadingSceneManager>();
    // The name and the account are derived from the index, so no two clients share them: client 0
    // is "Player0" with "account0".
    loading.myNickName = "Player" + std::to_string(index);
    SignedInUser::Of(world).userId = "account" + std::to_string(index);
}

// Follows the constructor's order for a late joiner: prepare, connect, then wait for the
// character.
std::size_t NodeCluster::AddClient() {
    const std::size_t index = cluster->AddClient();
    PrepareClient(index);
    cluster->Connect(index);
    cluster->AdvanceUntil([&] { return Body(index) != nullptr; });
    return index;
}

// Null while the client has no manager of its own or that manager has no character yet. The
// joining waits rely on this.
engine::GameObject* NodeCluster::Body(std::size_t client) {
    PlayerManager* manager = OwnManager(Client(client));
    return manager ? manager->character.Get() : nullptr;
}

engine::GameObject* NodeCluster::ServerBody(std::size_t client) {
    engine::GameObject* player = cluster->ServerPlayer(client);
    PlayerManager* manager = player ? player->GetComponent<PlayerManager>() : nullptr;
    return manager ? manager->character.Get() : nullptr;
}

// The client must have its character already; the result of Body is not checked here.
std::uint32_t NodeCluster::BodyId(std::size_t client) {
    return Body(client)->GetComponent<engine::NetworkIdentity>()->NetId();
}

void NodeCluster::MoveBody(std::size_t client, const engine::Vec3& position) {
    // Both copies at once: the test does not wait on the pose synchronisation.
    Body(client)->GetTransform().SetPosition(position);
    ServerBody(client)->GetTransform().SetPosition(position);
    // One frame lets the worlds take note of the new positions before the test goes on.
    cluster->Step();
}

void NodeCluster::StartPasses(std::size_t client) {
    ResourceHealthManager& manager = ClientNodes(client);
    // The target is set before the pass starts, since the pass works around that character.
    manager.targetCharacter = Body(client);
    manager.StartFirstUpdate();
    cluster->AdvanceUntil([&] { return manager.theFirstLoadOfResourcesIsComplete; }, 60);
}

}  // namespace game::test
