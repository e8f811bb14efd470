// Swing hits on blocks, placed objects and loot boxes, judged by the server on the shipped
// character, templates and item table: the item columns that apply, and forged hits that change
// nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "tests/nodes/NodeCluster.hpp"

namespace game::test {
namespace {

using MCC = MobileCharacterController;

// Hot bar: 0 hatchet, 1 wood, 2 shotgun, 3 pickaxe; an apple in the backpack. Beside the
// character a foundation, a cabinet, a box, two doors and a loot box; one foundation far away.
struct StructureHitTest : ::testing::Test {
    NodeCluster nodes{1, {}};
    // These point at the server's objects and are filled by SetUp. The case tables copy some of
    // the pointers, so the tables are built inside the tests, after SetUp has run.
    engine::GameObject *block = nullptr, *farBlock = nullptr, *cabinet = nullptr, *box = nullptr,
                       *woodenDoor = nullptr, *metalDoor = nullptr, *lootBox = nullptr;

    // The targets stand within about three units of the character at the origin. The far
    // foundation is 40 units away, so its case differs from an honest block hit by distance alone.
    void SetUp() override {
        nodes.MoveBody(0, engine::Vec3(0));
        block = Spawn("Block_Foundation", {3, 0, 0});
        farBlock = Spawn("Block_Foundation", {40, 0, 0});
        cabinet = Spawn("Deploy_Cabinet", {0, 0, 2});
        box = Spawn("Deploy_WoodenBox", {0, 0, -2});
        woodenDoor = Spawn("Deploy_WoodenDoor", {-2, 0, 0});
        metalDoor = Spawn("Deploy_MetalDoor", {-2, 0, 2});
        lootBox = Spawn("LootBox_SupplyChest", {2, 0, 2});
    }
    engine::World& Server() { return nodes.Server(); }
    // Spawning through the network server gives each target the net id that the hit commands use
    // to name it.
    engine::GameObject* Spawn(const char* key, const engine::Vec3& at) {
        return engine::NetworkServer::Of(Server()).Spawn(key, at, engine::Identity(),
                                                         {.hidden = true});
    }
    static std::uint32_t Id(const engine::GameObject* object) {
        return object->GetComponent<engine::NetworkIdentity>()->NetId();
    }
    // The name must be one in the item table, as the result is dereferenced without a check.
    int Item(const char* name) { return FindItemDefinition(Server(), name)->id; }
    int Model(const char* name) {
        return nodes.ServerBody(0)->GetComponent<QuickslotInventory>()->ModelIndex(name);
    }
    InventoryManager& Inventory() { return *nodes.ServerBody(0)->GetComponent<InventoryManager>(); }
    BlockInfo& Block() { return *block->GetComponent<BlockInfo>(); }
    BoxBreaker& LootBox() { return *lootBox->GetComponent<BoxBreaker>(); }
    // Reset and NoObjectHit walk these four by index, so an object added here also needs their
    // loop bounds raised. The blocks and the loot box are left out because their health sits in
    // other components.
    engine::GameObject* Objects(int i) {
        engine::GameObject* all[] = {cabinet, box, woodenDoor, metalDoor};
        return all[i];
    }
    // Fresh hot bar and targets, the empty hand shown, no swing under way.
    void Reset() {
        InventoryManager& inventory = Inventory();
        for (const auto& slot : inventory.slots) slot->Clear();
        // The order here fixes the slot numbers in the case tables: slot 0 wears the hatchet, 2
        // the shotgun and 3 the pickaxe.
        const char* names[] = {"Stone Hatchet", "Wood", "Double Barrel Shotgun", "Stone Pickaxe"};
        for (int i = 0; i < 4; ++i) {
            const Inventory_Script* item = FindItemDefinition(Server(), names[i]);
            inventory.SlotAt(i)->Fill(item, 1, item->startDurability, "", -1);
        }
        // Slot 6 lies outside the hot bar, which gives the forged apple hit an item that is
        // carried but not selectable there.
        inventory.SlotAt(6)->Fill(FindItemDefinition(Server(), "Apple"), 1, -1, "", -1);
        inventory.InventoryOneUpdate();
        // Drops the item noted by the previous case's wear command. If it stayed, the "no swing
        // noted" case could pass on a hatchet left over from the case before.
        nodes.ServerBody(0)->GetComponent<QuickslotInventory>()->swingItem = nullptr;
        // The fraction and the mark are put back along with the health, or one case's remainder
        // could tip the next into an extra point. buildingLevel is left alone, so a case that
        // needs a certain level sets it after Reset.
        Block().buildingHealth = Block().startBuildingHealth;
        Block().accumulatedDamage = 0;
        Block().damaged = false;
        for (int i = 0; i < 4; ++i) {
            auto* info = Objects(i)->GetComponent<ObjectInfo>();
            info->objectHealth = info->startObjectHealth;
            info->accumulatedDamage = 0;
        }
        LootBox().health = LootBox().startHealth;
        Hand("Fist");
        // The hand change travels as a command, so the cluster must run for it to reach the server
        // before the case sends its own.
        nodes.Cluster().Advance(1);
    }
    // Sent as a raw command, so a case can claim any model, including one that does not match the
    // slot it wears.
    void Hand(const char* model) {
        nodes.SendRaw<ItemInHandSync>(0, "CmdSyncItemInHand", Args(Model(model)));
    }
    // The commands of one honest swing: the model, the wear (not for the empty hand), the hit.
    template <class... A>
    void Swing(int slot, const char* model, const char* hit, const A&... args) {
        // The order matters: the server must know the model before the wear, and the wear before
        // the hit it is to back. All are sent before the clock moves; the closing advance then
        // delivers them and lets the shortest swing time pass.
        Hand(model);
        if (slot >= 0) nodes.SendRaw<MCC>(0, "CmdCheckDurability", Args(slot));
        nodes.SendRaw<MCC>(0, hit, Args(args...));
        nodes.Cluster().Advance(MCC::ShortestSwing);
    }
    // The damage the object has taken since the reset, fractions included.
    static float Taken(const engine::GameObject* target) {
        // Health is lost in whole points and the rest waits in accumulatedDamage. An object down 2
        // points with 0.5 waiting reads 2.5, so a hit too weak to cost a point still shows.
        const auto* info = target->GetComponent<ObjectInfo>();
        return static_cast<float>(info->startObjectHealth - info->objectHealth) +
               info->accumulatedDamage;
    }
    bool NoObjectHit() {
        for (int i = 0; i < 4; ++i)
            if (Taken(Objects(i)) != 0) return false;
        return true;
    }
};

TEST_F(StructureHitTest, TheSwingsItemColumnsDecideTheDamage) {
    struct BlockCase {
        const char* what;
        int slot;  // -1: the empty hand
        const char* model;
        const char* item;
        int level;
        int lost;  // health the block loses
    };
    // Pairs of rows change one thing at a time: the same hatchet takes 6 at level 1 and nothing at
    // level 2, and the pickaxe takes 2 at level 2 and nothing at level 3. The last row names the
    // selected wood while the fist is shown; that hit is accepted but costs no health.
    const BlockCase blocks[] = {
        {"hatchet on wood", 0, "StoneHatchet", "Stone Hatchet", 1, 6},
        {"hatchet on stone", 0, "StoneHatchet", "Stone Hatchet", 2, 0},
        {"pickaxe on stone", 3, "StonePickaxe", "Stone Pickaxe", 2, 2},
        {"pickaxe on metal", 3, "StonePickaxe", "Stone Pickaxe", 3, 0},
        {"level 0 takes nothing", 0, "StoneHatchet", "Stone Hatchet", 0, 0},
        {"a shotgun does a tenth", 2, "DoubleBarrelShotgun", "Double Barrel Shotgun", 1, 2},
        {"the empty hand with wood selected", -1, "Fist", "Wood", 1, 0},
    };
    for (const BlockCase& c : blocks) {
        Reset();
        Block().buildingLevel = c.level;
        Swing(c.slot, c.model, "CmdHitBlock", Id(block), Item(c.item));
        EXPECT_EQ(Block().buildingHealth, Block().startBuildingHealth - c.lost) << c.what;
        // Every accepted hit marks the block, whatever it took.
        EXPECT_TRUE(Block().damaged) << c.what;
    }

    struct ObjectCase {
        const char* what;
        int slot;
        const char* model;
        const char* item;
        engine::GameObject* target;
        float value;
    };
    const ObjectCase objects[] = {
        {"hatchet on the cabinet", 0, "StoneHatchet", "Stone Hatchet", cabinet, 5},
        {"hatchet on a box", 0, "StoneHatchet", "Stone Hatchet", box, 5},
        {"hatchet on a wooden door", 0, "StoneHatchet", "Stone Hatchet", woodenDoor, 6},
        {"pickaxe on a metal door", 3, "StonePickaxe", "Stone Pickaxe", metalDoor, 1},
        {"hatchet on a metal door", 0, "StoneHatchet", "Stone Hatchet", metalDoor, 0},
        {"a shotgun on a box", 2, "DoubleBarrelShotgun", "Double Barrel Shotgun", box, 2},
    };
    for (const ObjectCase& c : objects) {
        Reset();
        Swing(c.slot, c.model, "CmdHitObject", Id(c.target), Item(c.item));
        EXPECT_FLOAT_EQ(Taken(c.target), c.value) << c.what;
        // The damage must land on the named target alone, so the other three have to read zero,
        // fractions included.
        for (int i = 0; i < 4; ++i)
            if (Objects(i) != c.target) EXPECT_EQ(Taken(Objects(i)), 0) << c.what;
    }
    // A door without a material takes nothing.
    Reset();
    // Reset does not touch the material, so it is cleared after Reset and put back by hand below.
    woodenDoor->GetComponent<DoorInfo>()->currentMaterial = MaterialType::None;
    Swing(0, "StoneHatchet", "CmdHitObject", Id(woodenDoor), Item("Stone Hatchet"));
    EXPECT_FLOAT_EQ(Taken(woodenDoor), 0);
    woodenDoor->GetComponent<DoorInfo>()->currentMaterial = MaterialType::Wood;

    // Loot boxes take the claimed damage up to the held item's (the empty hand's dmgByPunch).
    for (const auto& [slot, model, damage] :
         std::vector<std::tuple<int, const char*, int>>{{-1, "Fist", 2}, {0, "StoneHatchet", 15}}) {
        Reset();
        // The claims equal the limits exactly: 2 for the fist and 15 for the hatchet are taken in
        // full. The forged cases try 3 with the fist, one past the limit, and expect no loss at
        // all rather than a loss cut down to 2.
        Swing(slot, model, "CmdHitLootBox2", Id(lootBox), std::int32_t{damage});
        EXPECT_EQ(LootBox().health, LootBox().startHealth - damage) << model;
    }
}

TEST_F(StructureHitTest, ForgedHitsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    // A real net id on the wrong kind of object, which tests something other than an id that
    // matches nothing.
    const std::uint32_t body = nodes.BodyId(0);
    // The commands sit in lambdas because they must go out after Reset; sent while the table was
    // being built, they would be wiped by it.
    const Case cases[] = {
        {"another item than the swing's",
         [&] { Swing(0, "StoneHatchet", "CmdHitBlock", Id(block), Item("Stone Pickaxe")); }},
        {"no swing noted",
         [&] { Swing(-1, "StoneHatchet", "CmdHitBlock", Id(block), Item("Stone Hatchet")); }},
        {"a worn slot that is not the model shown",
         [&] { Swing(3, "StoneHatchet", "CmdHitBlock", Id(block), Item("Stone Pickaxe")); }},
        {"the empty hand naming a tool",
         [&] { Swing(-1, "Fist", "CmdHitBlock", Id(block), Item("Stone Hatchet")); }},
        {"the empty hand naming an item off the hot bar",
         [&] { Swing(-1, "Fist", "CmdHitObject", Id(box), Item("Apple")); }},
        {"an item id past the table",
         [&] { Swing(-1, "Fist", "CmdHitBlock", Id(block), std::int32_t{9999}); }},
        {"out of reach",
         [&] { Swing(0, "StoneHatchet", "CmdHitBlock", Id(farBlock), Item("Stone Hatchet")); }},
        {"a block that is not there",
         [&] { Swing(0, "StoneHatchet", "CmdHitBlock", 999999u, Item("Stone Hatchet")); }},
        {"a character as a block",
         [&] { Swing(0, "StoneHatchet", "CmdHitBlock", body, Item("Stone Hatchet")); }},
        {"a block as an object",
         [&] { Swing(0, "StoneHatchet", "CmdHitObject", Id(block), Item("Stone Hatchet")); }},
        {"a box as a loot box",
         [&] { Swing(0, "StoneHatchet", "CmdHitLootBox2", Id(box), std::int32_t{5}); }},
        {"loot box damage past the item's",
         [&] { Swing(0, "StoneHatchet", "CmdHitLootBox2", Id(lootBox), std::int32_t{9999}); }},
        {"loot box damage past the fist's",
         [&] { Swing(-1, "Fist", "CmdHitLootBox2", Id(lootBox), std::int32_t{3}); }},
        {"negative loot box damage",
         [&] { Swing(-1, "Fist", "CmdHitLootBox2", Id(lootBox), std::int32_t{-1}); }},
    };
    for (const Case& c : cases) {
        Reset();
        c.send();
        EXPECT_EQ(Block().buildingHealth, Block().startBuildingHealth) << c.what;
        // Health alone would miss a hit that was accepted but did no damage. An accepted hit marks
        // the block, so the mark has to stay off as well.
        EXPECT_FALSE(Block().damaged) << c.what;
        // Reset leaves the far block alone, so once marked it would fail the cases that follow
        // too.
        EXPECT_FALSE(farBlock->GetComponent<BlockInfo>()->damaged) << c.what;
        EXPECT_TRUE(NoObjectHit()) << c.what;
        EXPECT_EQ(LootBox().health, LootBox().startHealth) << c.what;
    }
    // Two hits in one swing: the first counts.
    Reset();
    // Sent by hand because Swing sends a single hit and then lets the swing time pass. Here one
    // wear command has to face several hits with no time between them.
    Hand("StoneHatchet");
    nodes.SendRaw<MCC>(0, "CmdCheckDurability", Args(0));
    for (int i = 0; i < 3; ++i)
        nodes.SendRaw<MCC>(0, "CmdHitBlock", Args(Id(block), Item("Stone Hatchet")));
    nodes.SendRaw<MCC>(0, "CmdHitObject", Args(Id(box), Item("Stone Hatchet")));
    nodes.Cluster().Advance(MCC::ShortestSwing);
    // One hit costs 6, where all three would cost 18. The untouched box shows that the swing is
    // also spent for the object command, not just for further block hits.
    EXPECT_EQ(Block().buildingHealth, Block().startBuildingHealth - 6);
    EXPECT_TRUE(NoObjectHit());
}

}  // namespace
}  // namespace game::test
