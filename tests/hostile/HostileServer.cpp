/*
 * Runs the real game server and several client worlds in one process over a shared in-memory
 * network, so a test can send arbitrary bytes from one phone and compare what another one sees.
 * The constructor starts the server, then joins the observer and the attacker in that order, since
 * the indices 0 and 1 come from it. Time moves only through Step, which Join, Advance,
 * AdvanceUntil and Responsive call in loops. A test takes a View with Look, sends through Send or
 * SendBytes, advances, and looks again; Look mixes state of the observer's phone with state of the
 * server's world.
 */
#include "tests/hostile/HostileServer.hpp"

#include <ostream>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/MemoryClientTransport.hpp"
#include "engine/net/MemoryServerTransport.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/accounts/SignedInUser.hpp"
#include "game/app/BuildInfo.hpp"
#include "game/app/ProgramData.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/Indicators.hpp"
#include "game/world/nodes/NodeTables.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/cluster/RawPeer.hpp"

namespace game::test {

// A phone's wire that counts what it delivers (into a count that outlives it: the client
// drops its wire when the connection closes).
class CountingTransport : public engine::MemoryClientTransport {
public:
    CountingTransport(std::shared_ptr<engine::MemoryNetwork> network,
                      std::shared_ptr<std::size_t> received)
        : MemoryClientTransport(std::move(network)), received(std::move(received)) {}
    void Poll(engine::TransportEvents& events) override {
        // Only the growth of the list counts, so events the caller already had in it are left out:
        // 3 before and 5 after add 2.
        const std::size_t before = events.size();
        MemoryClientTransport::Poll(events);
        *received += events.size() - before;
    }

private:
    std::shared_ptr<std::size_t> received;
};

namespace {
constexpr std::uint16_t kPort = 7777;

const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = std::filesystem::path(FH_SOURCE_DIR) / "data";
    return folder;
}

// What a phone loads at start, once per test process.
struct PhoneData {
    ProgramData data;
    NodeTables nodes;
};
const PhoneData& LoadedPhoneData() {
    static const PhoneData loaded = [] {
        PhoneData phone{ProgramData::Load(DataFolder(), ComponentSet::Client), {}};
        // The node tables belong to a world, so they are loaded into a throwaway one and assigned
        // out before it is destroyed at the end of the lambda.
        engine::World scratch(engine::World::Role::Client, {.logEcho = false});
        NodeTables::LoadFolder(scratch, DataFolder());
        phone.nodes = NodeTables::Of(scratch);
        return phone;
    }();
    return loaded;
}

// One pair of item id and amount per slot. An empty slot gives id -1 but keeps its real amount, so
// units left in an empty slot would still show in a comparison. References that resolve to nothing
// are skipped, which shifts the later entries.
std::vector<std::pair<int, int>> Slots(const InventoryManager* inventory) {
    std::vector<std::pair<int, int>> slots;
    if (!inventory) return slots;
    for (const auto& ref : inventory->slots) {
        const InventorySlot* slot = ref.Get();
        if (slot) slots.emplace_back(slot->Item() ? slot->Item()->id : -1, slot->amount);
    }
    return slots;
}
// -2 stands for no character or no hot bar, the same value a fresh View holds, so "not found" and
// "never looked up" compare equal.
int ActiveHand(const engine::NetworkIdentity* character) {
    const auto* hotBar =
        character ? character->GetGameObject().GetComponent<QuickslotInventory>() : nullptr;
    return hotBar ? hotBar->ActiveModelIndex() : -2;
}
}  // namespace

// GoogleTest finds this by argument lookup when an expectation on a View fails. Lists are
// shortened to their sizes, so two views that differ in a single node's health can print alike.
void PrintTo(const View& view, std::ostream* out) {
    *out << "{" << view.nodes.size() << " nodes, " << view.inventory.size() << " observer slots, "
         << view.attackerInventory.size() << " attacker slots, bodies (" << view.observerBody.x
         << "," << view.observerBody.y << "," << view.observerBody.z << ") (" << view.attackerBody.x
         << "," << view.attackerBody.y << "," << view.attackerBody.z << "), owns "
         << view.observerOwnsBody << ", " << view.observerObjects << " objects, " << view.records
         << " records, hands " << view.observerHand << " " << view.attackerHand << "}";
}

HostileServer::HostileServer() : network(std::make_shared<engine::MemoryNetwork>()) {
    program = std::make_unique<ServerProgram>(
        ServerSettings{.dataFolder = DataFolder(), .port = kPort, .allowDevelopmentTokens = true});
    // Set before Start, so that what the server logs while starting is captured too.
    Server().GetLog().SetEcho(false);
    Server().GetLog().SetCapture(true);
    if (!program->Start(std::make_unique<engine::MemoryServerTransport>(network)))
        throw std::runtime_error("the game server did not start");
    Join("observer");
    Join("attacker");
    // Remembered while the attacker is still connected, because PlayerObjectId can no longer find
    // the object once it is gone, and Look needs the id to leave it out of the count.
    attackerPlayer = PlayerObjectId(Attacker);
}

// The client worlds are torn down while the server's world still exists. The network member is
// released after both.
HostileServer::~HostileServer() {
    phones.clear();
    program.reset();
}

// Throws if no character arrives within 20 simulated seconds, which is 1200 steps of 1/60 s, so a
// returned index belongs to a phone that held a body at that moment.
std::size_t HostileServer::Join(const std::string& account) {
    const PhoneData& loaded = LoadedPhoneData();
    const std::size_t index = phones.size();
    auto phone = std::make_unique<engine::World>(
        engine::World::Role::Client,
        engine::WorldOptions{.name = account, .logEcho = false, .logCapture = true});
    engine::World& world = *phone;
    // The phone must be in the list before it connects: Step moves only the worlds in the list,
    // and CharacterId(index) finds the world through it. The reference taken above stays valid
    // when the vector grows, because the vector holds pointers.
    phones.push_back(std::move(phone));
    // The content goes into the world before the Instantiate calls below, which ask for templates
    // by name.
    engine::Assets::Of(world).SetCatalogue(loaded.data.catalogue);
    engine::PhysicsWorld::Of(world);
    world.Statics<WorldContent>().tables = loaded.data.tables;
    NodeTables::Of(world) = loaded.nodes;
    engine::Assets::Of(world).Instantiate("GameMultiplayerManager");
    engine::Assets::Of(world).Instantiate("ResourceHealthManager");
    auto& loading = world.CreateObject("LoadingSceneManager").AddComponent<LoadingSceneManager>();
    loading.myNickName = account;
    SignedInUser::Of(world).userId = account;

    // Pushed once per join, like phones, so both vectors share the same index.
    received.push_back(std::make_shared<std::size_t>(0));
    auto wire = std::make_unique<CountingTransport>(network, received.back());
    engine::ClientOptions options;
    options.address = "127.0.0.1";
    options.port = kPort;
    options.buildVersion = kBuildVersion;
    options.dataHash = loaded.data.dataHash;
    // For the observer this gives "dev:observer:observer". The server was started with
    // allowDevelopmentTokens for sign-ins of this form.
    options.token = "dev:" + account + ":" + account;
    engine::NetworkClient::Of(world).Connect(std::move(wire), options);
    if (!AdvanceUntil([&] { return CharacterId(index) != 0; }, 20))
        throw std::runtime_error("phone " + account + " got no character");
    return index;
}

// Network time is taken from the server's clock first, so the server and the phones work at the
// same time within a step. The server goes before the phones, so what a phone sends in this step
// meets the server in the next one at the earliest.
void HostileServer::Step() {
    network->SetTime(Server().GetClock().Time());
    Server().Step(frame);
    for (auto& phone : phones) phone->Step(frame);
}

void HostileServer::Advance(double seconds) {
    // The small tolerance keeps rounding left over from repeated subtraction from adding a step. A
    // part of a frame counts as a whole one: 0.02 s takes two steps of 1/60 s.
    for (double left = seconds; left > 1e-9; left -= frame) Step();
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no time, and a limit of 0 still tests it once.
bool HostileServer::AdvanceUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double left = maxSeconds; left > 1e-9; left -= frame) {
        if (done()) return true;
        Step();
    }
    return done();
}

std::uint32_t HostileServer::PlayerObjectId(std::size_t i) {
    for (PlayerManager* manager : Phone(i).FindObjectsOfType<PlayerManager>(true))
        if (manager->IsOwned()) return manager->NetId();
    return 0;
}

// Goes from the owned player object to its body, which may not have resolved yet. 0 means there is
// none so far, and Join keeps stepping on it.
std::uint32_t HostileServer::CharacterId(std::size_t i) {
    for (PlayerManager* manager : Phone(i).FindObjectsOfType<PlayerManager>(true))
        if (manager->IsOwned())
            if (engine::GameObject* body = manager->character.Get())
                if (auto* identity = body->GetComponent<engine::NetworkIdentity>())
                    return identity->NetId();
    return 0;
}

bool HostileServer::Connected(std::size_t i) {
    return engine::NetworkClient::Of(Phone(i)).IsConnected();
}

std::size_t HostileServer::Received(std::size_t i) const {
    return *received.at(i);
}

// Nothing is checked on this side: the object may belong to another player and the key may name no
// call.
void HostileServer::Send(std::size_t i, std::uint32_t netId, std::uint32_t callKey,
                         const engine::NetWriter& arguments, engine::Channel channel) {
    SendBytes(i, engine::test::raw::Call(engine::MessageType::Command, netId, callKey, arguments),
              channel);
}

void HostileServer::SendBytes(std::size_t i, const std::vector<std::uint8_t>& bytes,
                              engine::Channel channel) {
    // Bytes for a closed connection are dropped silently, so a test can go on sending after the
    // server has cut the phone off.
    if (Connected(i)) engine::NetworkClient::Of(Phone(i)).Transport()->Send(channel, bytes);
}

View HostileServer::Look() {
    View view;
    if (ResourceHealthManager* nodes = ResourceHealthManager::Instance(Phone(Observer)))
        for (const ResourceInfo& row : nodes->resourceInfoList)
            view.nodes.emplace_back(row.currentHealth, row.inCoolDown);
    auto& server = engine::NetworkServer::Of(Server());
    // Net ids are the same on both sides, so the id read from the phone finds the server's copy.
    auto* observerBody = server.Find(CharacterId(Observer));
    auto& phone = engine::NetworkClient::Of(Phone(Observer));
    if (auto* own = phone.Find(CharacterId(Observer))) {
        view.inventory = Slots(own->GetGameObject().GetComponent<InventoryManager>());
        view.observerHand = ActiveHand(own);
        if (const auto* vitals = own->GetGameObject().GetComponent<Indicators>())
            view.observerVitals = {vitals->healthAmount, vitals->foodAmount, vitals->waterAmount};
    }
    if (observerBody) {
        view.observerBody = observerBody->GetGameObject().GetTransform().Position();
        // Compares the connection the server holds as owner with the phone's own, so this turns
        // false if another connection takes over the body.
        view.observerOwnsBody = observerBody->OwnerConnection() ==
                                engine::NetworkClient::Of(Phone(Observer)).Connection();
    }
    // Once the attacker is gone its body stays, asleep, where the server last had it.
    for (const auto& record : GameMultiplayerManager::Instance(Server())->playersInfoList) {
        // The record is found by account rather than through the attacker's phone, so the body can
        // still be read after that phone has lost its connection.
        if (record->accountId != "attacker") continue;
        if (engine::GameObject* body = record->playerCharacterObject.Get()) {
            view.attackerBody = body->GetTransform().Position();
            view.attackerInventory = Slots(body->GetComponent<InventoryManager>());
        }
        view.attackerHand = ActiveHand(phone.Find(record->playerCharacterId));
    }
    // The attacker's player object goes when the server closes its connection.
    for (auto* identity : Phone(Observer).FindObjectsOfType<engine::NetworkIdentity>(true))
        if (identity->NetId() != attackerPlayer) ++view.observerObjects;
    view.records = GameMultiplayerManager::Instance(Server())->playersInfoList.size();
    return view;
}

// Moves the world it checks: the observer's body goes 0.5 along x on each call that gets past the
// guards, so a View taken earlier will differ in observerBody afterwards.
bool HostileServer::Responsive() {
    auto* own = engine::NetworkClient::Of(Phone(Observer)).Find(CharacterId(Observer));
    auto* copy = engine::NetworkServer::Of(Server()).Find(CharacterId(Observer));
    if (!own || !copy || !Connected(Observer)) return false;
    engine::Transform& body = own->GetGameObject().GetTransform();
    const engine::Vec3 target = body.Position() + engine::Vec3(0.5f, 0, 0);
    body.SetPosition(target);
    // Both pointers were looked up once, above, and are read again after each step for up to 2 s.
    // The copy has arrived when it is within 0.001 of the target.
    return AdvanceUntil(
        [&] {
            return glm::length(copy->GetGameObject().GetTransform().Position() - target) < 1e-3f;
        },
        2);
}

}  // namespace game::test
