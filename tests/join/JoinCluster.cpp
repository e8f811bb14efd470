/*
 * Builds a server world and its client worlds in one test cluster and takes players through
 * joining, leaving and dying. Worlds are filled before they connect: the server first, then the
 * clients, and a client added later goes through the same preparation. Records and bodies are
 * looked up by account in the server's hub, player objects by client index; the two numbers part
 * ways once an account joins again from a new client. Time passes only when the cluster is
 * stepped, so the methods that cause a network change also advance it.
 */
#include "tests/join/JoinCluster.hpp"

#include <filesystem>

#include "engine/assets/Assets.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/building/BuildingUpkeep.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/core/PlayerRegistry.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {

namespace {
// Needed in the server's world and in the clients' alike; on the server, Hub() dereferences the
// instance made here.
void MakeSceneManagers(engine::World& world) {
    engine::Assets::Of(world).Instantiate("GameMultiplayerManager");
    engine::Assets::Of(world).Instantiate("ResourceHealthManager");
}
}  // namespace

std::string Account(int index) {
    return "account" + std::to_string(index);
}

JoinCluster::JoinCluster(std::size_t clients,
                         std::shared_ptr<const engine::AssetCatalogue> catalogue,
                         ServerWorld serverWorld,
                         const std::function<void(engine::test::ClusterOptions&)>& adjust,
                         std::function<void(engine::World&)> prepare)
    : prepare(std::move(prepare)) {
    engine::test::ClusterOptions options;
    options.clients = clients;
    options.catalogue = catalogue ? std::move(catalogue) : GameCatalogue();
    options.server.playerTemplate = "PlayerManager";
    // Held back until the worlds are filled; ConnectAll below starts the connections.
    options.connectClients = false;
    options.frame = frame;
    if (adjust) adjust(options);
    // `adjust` may have changed the frame length, so it is read back to keep Frame() true to the
    // cluster.
    frame = options.frame;
    cluster = std::make_unique<engine::test::TestCluster>(options);
    if (serverWorld == ServerWorld::Shipped)
        LoadShippedServerWorld();
    else
        MakeSceneManagers(Server());
    // The parameter of the same name was moved from and hides the member, so `this->` is required
    // here.
    if (this->prepare) this->prepare(Server());
    for (std::size_t i = 0; i < clients; ++i) PrepareClient(i, static_cast<int>(i));
    cluster->ConnectAll();
    // The result is not checked: a client still without a character after 5 seconds does not stop
    // the construction, and the test's own checks must notice it.
    for (std::size_t i = 0; i < clients; ++i) WaitForCharacter(i);
}

void JoinCluster::LoadShippedServerWorld() {
    engine::World& server = Server();
    const std::filesystem::path data = std::filesystem::path(FH_SOURCE_DIR) / "data";
    spawner = std::make_unique<NetworkServerSpawner>(server);
    // The statics hold a bare pointer to the spawner, so this class keeps it alive. Tables and
    // nodes are set before the scene loads, so that its objects can find them.
    server.Statics<WorldContent>() = {GameTables::Load(data / "tables"), spawner.get(),
                                      &BuildingUpkeep::Of(server)};
    NodeTables::LoadFolder(server, data);
    auto load = engine::SceneLoader::Of(server).LoadScene("Map1");
    // A null handle never counts as loaded; the wait then runs to its time limit.
    cluster->AdvanceUntil([&] { return load && load->isDone; });
    cluster->Step();
}

// Must run before the client connects. An empty `claimedUserId` means the account's own id, so
// account 0 gives "account0" and "Player0".
void JoinCluster::PrepareClient(std::size_t index, int account, const std::string& claimedUserId) {
    engine::World& world = Client(index);
    MakeSceneManagers(world);
    auto& loading = world.CreateObject("LoadingSceneManager").AddComponent<LoadingSceneManager>();
    loading.myNickName = "Player" + std::to_string(account);
    SignedInUser::Of(world).userId = claimedUserId.empty() ? Account(account) : claimedUserId;
    if (prepare) prepare(world);
}

GameMultiplayerManager& JoinCluster::Hub() {
    return *GameMultiplayerManager::Instance(Server());
}

std::size_t JoinCluster::JoinAs(int account, const std::string& claimedUserId) {
    const std::size_t index = cluster->AddClient();
    PrepareClient(index, account, claimedUserId);
    engine::ClientOptions options = cluster->ClientOptionsFor(index);
    // The token names the real account even when `claimedUserId` differs, so a test can let the
    // client believe in another id than the one it signs in with.
    options.token = "dev:" + Account(account) + ":Player" + std::to_string(account);
    cluster->Connect(index, options);
    // Waits for the connection, not for a character: a dead account gets none until it respawns,
    // so callers wait for one themselves.
    cluster->AdvanceUntil([&] { return cluster->ClientNet(index).IsConnected(); });
    return index;
}

void JoinCluster::Leave(std::size_t client) {
    cluster->ClientNet(client).Disconnect();
    // Gives the server a few frames to handle the disconnect before the test looks at it.
    cluster->Advance(0.1);
}

bool JoinCluster::WaitForCharacter(std::size_t client, double seconds) {
    return cluster->AdvanceUntil(
        [&] {
            // The player object may not have arrived yet, so null counts as still waiting.
            PlayerManager* manager = ClientManager(client);
            return manager && manager->character;
        },
        seconds);
}

PlayerManager* JoinCluster::ServerManager(std::size_t client) {
    engine::GameObject* player = cluster->ServerPlayer(client);
    return player ? player->GetComponent<PlayerManager>() : nullptr;
}

PlayerManager* JoinCluster::ClientManager(std::size_t client) {
    // A client's world can hold the player objects of others too; ownership tells its own apart.
    for (PlayerManager* manager : Client(client).FindObjectsOfType<PlayerManager>(true))
        if (manager->IsOwned()) return manager;
    return nullptr;
}

std::shared_ptr<PlayerInfo> JoinCluster::Record(int account) {
    return Hub().ByAccountId(Account(account));
}

// Null for an unknown account and for a dead one. A player who left alive still has a body.
engine::GameObject* JoinCluster::Body(int account) {
    auto record = Record(account);
    return record ? record->playerCharacterObject.Get() : nullptr;
}

std::uint32_t JoinCluster::BodyId(int account) {
    engine::GameObject* body = Body(account);
    // 0 stands for no body.
    return body ? body->GetComponent<engine::NetworkIdentity>()->NetId() : 0;
}

// The account must have a record and a living body, as both are used unchecked.
void JoinCluster::Kill(int account, const std::string& cause) {
    auto record = Record(account);
    engine::GameObject* body = record->playerCharacterObject.Get();
    record->deathData->death = true;
    record->deathData->causeOfDeath = cause;
    record->deathData->lastDeathPosition = body->GetTransform().Position();
    for (PlayerManager* player : PlayerRegistry::GetPlayers(Server())) {
        if (player->character.Get() != body) continue;
        // The player object is a child of the body and would be destroyed with it, so it is
        // detached first, keeping its world position.
        player->GetGameObject().SetParent(nullptr, true);
        player->character = {};
        // Recalculating the bags is what brings up the death panel, so it is done just for the
        // connection that owns the body; a body left behind by a disconnected player has no such
        // owner.
        if (body->GetComponent<engine::NetworkIdentity>()->OwnerConnection() ==
            player->OwnerConnection())
            Hub().ReCalcSleepBags(player->OwnerConnection(), *record);
    }
    cluster->ServerNet().Destroy(*body);
    // Lets the removal reach the clients; at 60 frames a second this is about 6 frames.
    cluster->Advance(0.1);
}

}  // namespace game::test
