/*
 * Puts a server and joined phones into a known inventory state and reads that state back for tests
 * to compare. The constructor has JoinCluster build the worlds, with Prepare filling them, then
 * checks the joined character against the header's slot count and streaming radius before
 * spreading the characters out. Accessors look characters up through join on every call, so they
 * need a finished join. Stacks go in through SetSlots, which touches only the server's slots, and
 * come out through Stacks for either side; a push and a Settle must come between for a phone to
 * show what the server holds.
 */
#include "tests/inventory/InventoryCluster.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/physics/SphereCollider.hpp"
#include "engine/present/Presentation.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/WorldContent.hpp"
#include "tests/join/GameCatalogue.hpp"

namespace game::test {

// GoogleTest finds this by argument-dependent lookup for failure messages: {"Wood", 5} prints as
// "Wood x5 (-1)".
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
    // The static keeps one table set alive for the whole run, so item pointers looked up in
    // different clusters stay valid and can be compared by address.
    static const auto tables = GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
    return tables;
}

InventoryCluster::InventoryCluster(std::size_t clients, double frame, ComponentSet set) {
    join = std::make_unique<JoinCluster>(
        // A skin icon of the tests' own: no shipped skin is needed to show one.
        clients,
        GameCatalogue(nlohmann::json::parse(R"({"templates": [{"key": "TestSkinIcon"}]})"), set),
        JoinCluster::ServerWorld::Managers,
        [frame](engine::test::ClusterOptions& options) { options.frame = frame; },
        [this](engine::World& world) { Prepare(world); });
    for (std::size_t i = 0; i < clients; ++i) {
        // The accessors dereference these pointers unchecked, so a failed join has to stop here.
        if (!join->ServerManager(i) || !join->ServerManager(i)->character)
            throw std::runtime_error("a player did not take over a character");
        characterIds.push_back(join->BodyId(static_cast<int>(i)));
    }
    // The tests' slot positions and distances are the shipped ones.
    if (Stacks(ServerInventory()).size() != SlotCount)
        throw std::runtime_error("the shipped character's slots changed");
    const auto* volume =
        join->ServerManager(0)->GetGameObject().GetComponent<engine::SphereCollider>();
    if (!volume || volume->Radius() != StreamRadius)
        throw std::runtime_error("the player object's streaming volume changed");
    for (std::size_t i = 0; i < clients; ++i) {
        // Neighbours stand 360 apart, three streaming radii, so no character starts inside another
        // player's volume.
        MoveCharacter(engine::Vec3(FarApart * static_cast<float>(i), 0, 0), i);
        // The end of loading switches the owner's inventory components on.
        join->ClientManager(i)->character->GetComponent<ScriptsSettings>()->EnableBasicScripts();
    }
    Settle();
}

void InventoryCluster::Prepare(engine::World& world) {
    // The world gets a plain pointer to spawner, which is declared before join and therefore
    // outlives the worlds join owns.
    world.Statics<WorldContent>() = {AuthoredTables(), &spawner, nullptr};
    world.CreateObject("GameManager").AddComponent<GameManager>();
    // The server stops here: presentation and HUD are set up for clients only.
    if (world.GetRole() != engine::World::Role::Client) return;
    // The shipped animators and sounds, as the client program loads them.
    engine::Presentation::Of(world).Start({.headless = true, .dataFolder = FH_SOURCE_DIR "/data"});
    if (!HUDMessage::Instance(world)) world.CreateObject("HUDMessage").AddComponent<HUDMessage>();
}

InventoryCluster::~InventoryCluster() = default;

engine::GameObject& InventoryCluster::ServerCharacter(std::size_t i) {
    return *join->ServerManager(i)->character.Get();
}

engine::GameObject& InventoryCluster::PhoneCharacter(std::size_t i) {
    return *join->ClientManager(i)->character.Get();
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
    const std::vector<Stack> kinds = {{"Stones", 5},  {"Apple", 2}, {"Rock", 1, 50},
                                      {"Bandage", 1}, {"Cloth", 9}, {"Scrap", 3}};
    std::vector<Stack> stacks;
    // Thirty slots cycle through six kinds five times, so slot 6 holds Stones again.
    for (int s = 0; s < OrdinarySlots; ++s) stacks.push_back(kinds[s % kinds.size()]);
    return stacks;
}

std::vector<Stack> InventoryCluster::Wearing(const Stack& head, std::vector<Stack> stacks) {
    // Padding comes first so that index 30 exists even when the caller passes no stacks.
    stacks = Padded(std::move(stacks));
    stacks[HeadSlot] = head;
    return stacks;
}

void InventoryCluster::SetSlots(const std::vector<Stack>& stacks, std::size_t i) {
    InventoryManager& inventory = ServerInventory(i);
    for (std::size_t s = 0; s < inventory.slots.size(); ++s) {
        InventorySlot& slot = *inventory.slots[s];
        // Clearing before the skip below is what empties slots that have no stack given; stacks
        // past the last slot are ignored.
        slot.Clear();
        if (s >= stacks.size() || stacks[s].item.empty()) continue;
        slot.Fill(&ItemNamed(stacks[s].item), stacks[s].amount, stacks[s].durability, "", -1);
    }
}

std::vector<Stack> InventoryCluster::Padded(std::vector<Stack> stacks) {
    // Added entries are default stacks (no item, amount 0, durability -1), so a cleared slot must
    // read back with exactly those values to compare equal. A longer list is cut to 34.
    stacks.resize(SlotCount);
    return stacks;
}

std::vector<Stack> InventoryCluster::Stacks(const InventoryManager& inventory) {
    std::vector<Stack> stacks;
    for (const auto& ref : inventory.slots) {
        const InventorySlot& slot = *ref;
        stacks.push_back({slot.Item() ? slot.Item()->itemName : "", slot.amount, slot.durability});
    }
    return stacks;
}

void InventoryCluster::MoveCharacter(const engine::Vec3& position, std::size_t i) {
    // Both copies are set directly, so neither side has to wait for the other's position to
    // arrive.
    ServerCharacter(i).GetTransform().SetPosition(position);
    PhoneCharacter(i).GetTransform().SetPosition(position);
}

std::vector<Item*> InventoryCluster::ServerWorldItems() {
    return Server().FindObjectsOfType<Item>();
}

}  // namespace game::test
