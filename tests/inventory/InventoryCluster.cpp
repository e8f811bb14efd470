#include "tests/inventory/InventoryCluster.hpp"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentTypes.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/CoreComponents.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/InventoryComponents.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/world/GameManager.hpp"
#include "tests/cluster/TestCatalogue.hpp"

namespace game::test {
namespace {

nlohmann::json ReadJson(const std::string& path) {
    const std::optional<std::string> text =
        engine::ReadFileText(std::string(FH_SOURCE_DIR) + "/" + path);
    if (!text) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(*text);
}

std::shared_ptr<const engine::AssetCatalogue> Catalogue() {
    static const auto catalogue = [] {
        nlohmann::json templates = ReadJson("tests/inventory/TestCharacter.json");
        const nlohmann::json worldItems = ReadJson("data/templates/streaming/WorldItems.json");
        for (const auto& worldItem : worldItems["templates"])
            templates["templates"].push_back(worldItem);
        return engine::test::TestCatalogue(
            [](engine::ComponentTypes& types) {
                engine::RegisterPhysicsComponents(types);
                RegisterCoreComponents(types);
                RegisterInventoryComponents(types);
                types.Register<ItemStreamer>("ItemStreamer");
            },
            templates);
    }();
    return catalogue;
}

}  // namespace

void PrintTo(const Stack& stack, std::ostream* out) {
    *out << (stack.item.empty() ? "empty"
                                : stack.item + " x" + std::to_string(stack.amount) + " (" +
                                      std::to_string(stack.durability) + ")");
}

std::vector<std::string> InventoryCluster::Notices(engine::World& phone) {
    std::vector<std::string> texts;
    if (HUDMessage* hud = HUDMessage::Instance(phone))
        for (const auto& shown : hud->messages) texts.push_back(shown.message);
    return texts;
}

std::shared_ptr<const GameTables> AuthoredTables() {
    static const auto tables = GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
    return tables;
}

InventoryCluster::InventoryCluster(std::size_t clients, double frame) {
    engine::test::ClusterOptions options;
    options.clients = clients;
    options.frame = frame;
    options.catalogue = Catalogue();
    cluster = std::make_unique<engine::test::TestCluster>(options);
    auto addManager = [&](engine::World& world) {
        auto& manager = world.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SetTables(AuthoredTables());
        manager.SetSpawner(&spawner);
    };
    addManager(Server());
    for (std::size_t i = 0; i < clients; ++i) {
        addManager(Phone(i));
        Phone(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
    }
    streaming = std::make_unique<TestItemStreaming>(Server(), StreamRadius);

    for (std::size_t i = 0; i < clients; ++i) {
        engine::GameObject* character = cluster->ServerNet().Spawn(
            "InventoryCharacter", engine::Vec3(100.0f * static_cast<float>(i), 0, 0),
            engine::Identity(), {.owner = cluster->ConnectionOf(i)});
        if (!character) throw std::runtime_error("the test character did not spawn");
        character->GetComponent<ClientInfo>()->PlayerId = "account" + std::to_string(i);
        characterIds.push_back(character->GetComponent<engine::NetworkIdentity>()->NetId());
    }
    cluster->AdvanceUntil([&] {
        for (std::size_t i = 0; i < clients; ++i)
            if (!cluster->ClientNet(i).Find(characterIds[i])) return false;
        return true;
    });
    Settle();
}

InventoryCluster::~InventoryCluster() = default;

engine::GameObject& InventoryCluster::ServerCharacter(std::size_t i) {
    return cluster->ServerNet().Find(CharacterId(i))->GetGameObject();
}

engine::GameObject& InventoryCluster::PhoneCharacter(std::size_t i) {
    return cluster->ClientNet(i).Find(CharacterId(i))->GetGameObject();
}

InventoryManager& InventoryCluster::ServerInventory(std::size_t i) {
    return *ServerCharacter(i).GetComponent<InventoryManager>();
}

InventoryManager& InventoryCluster::PhoneInventory(std::size_t i) {
    return *PhoneCharacter(i).GetComponent<InventoryManager>();
}

InventorySync& InventoryCluster::ServerSync(std::size_t i) {
    return *ServerCharacter(i).GetComponent<InventorySync>();
}

InventorySync& InventoryCluster::PhoneSync(std::size_t i) {
    return *PhoneCharacter(i).GetComponent<InventorySync>();
}

ItemPickupManager& InventoryCluster::PhonePickup(std::size_t i) {
    return *PhoneCharacter(i).GetComponent<ItemPickupManager>();
}

const Inventory_Script& InventoryCluster::ItemNamed(const std::string& name) const {
    const Inventory_Script* item = AuthoredTables()->FindItemByName(name);
    if (!item) throw std::runtime_error("no item named " + name);
    return *item;
}

std::vector<Stack> InventoryCluster::FullOfOthers() {
    return {{"Stones", 5},  {"Apple", 2}, {"Rock", 1, 50},
            {"Bandage", 1}, {"Cloth", 9}, {"Scrap", 3}};
}

void InventoryCluster::SetSlots(const std::vector<Stack>& stacks, std::size_t i) {
    InventoryManager& inventory = ServerInventory(i);
    for (std::size_t s = 0; s < inventory.slots.size(); ++s) {
        InventorySlot& slot = *inventory.slots[s];
        slot.Clear();
        if (s >= stacks.size() || stacks[s].item.empty()) continue;
        slot.Fill(&ItemNamed(stacks[s].item), stacks[s].amount, stacks[s].durability, "", -1);
    }
}

std::vector<Stack> InventoryCluster::Padded(std::vector<Stack> stacks) {
    stacks.resize(SlotCount);
    return stacks;
}

std::vector<Stack> InventoryCluster::Stacks(const InventoryManager& inventory) {
    std::vector<Stack> stacks;
    for (const auto& ref : inventory.slots) {
        const InventorySlot& slot = *ref;
        stacks.push_back({slot.item ? slot.item->itemName : "", slot.amount, slot.durability});
    }
    return stacks;
}

void InventoryCluster::MoveCharacter(const engine::Vec3& position, std::size_t i) {
    ServerCharacter(i).GetTransform().SetPosition(position);
    PhoneCharacter(i).GetTransform().SetPosition(position);
}

std::vector<Item*> InventoryCluster::ServerWorldItems() {
    return Server().FindObjectsOfType<Item>();
}

}  // namespace game::test
