// World items in the game as the programs assemble it: the real character template and the
// players' own streaming, with no test stand-ins.
#include <gtest/gtest.h>

#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemButtonInfo.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/world/GameManager.hpp"
#include "game/world/tables/NetworkSpawner.hpp"
#include "tests/join/JoinCluster.hpp"

namespace game::test {
namespace {

// Takes a spawn order and does nothing with it, so the tables put no objects into either world
// through this spawner.
class NoSpawner : public NetworkSpawner {
public:
    void SpawnOnNetwork(const SpawnOrder&) override {}
};

TEST(WorldItems, TheRealCharacterPicksUpAnItemItsPlayerStreams) {
    JoinCluster join(1);
    // Both worlds get this same tables object, so an item definition has one address on server and
    // client. The later comparison with &wood rests on that.
    const auto tables = GameTables::Load(std::string(FH_SOURCE_DIR) + "/data/tables");
    NoSpawner spawner;
    for (engine::World* world : {&join.Server(), &join.Client(0)}) {
        auto& manager = world->CreateObject("GameManager").AddComponent<GameManager>();
        manager.SetTables(tables);
        manager.SetSpawner(&spawner);
    }
    engine::GameObject& body = *join.Body(0);
    const Inventory_Script& wood = *tables->FindItemByName("Wood");
    const engine::Vec3 at = body.GetTransform().Position() + engine::Vec3(1, 0, 0);
    // Dropped on the server as a stack of 50, one unit to the side of the character.
    ASSERT_NE(
        body.GetComponent<InventorySync>()->SpawnItem(wood.id, 50, -1, "", -1, at.x, at.y, at.z),
        nullptr);

    // The copy reaches the phone through the player's streaming and is listed for pick-up.
    auto& pickup = *join.ClientManager(0)->character->GetComponent<ItemPickupManager>();
    // Waits for exactly one button, as a second would mean that another item was in reach or the
    // same one was listed twice.
    ASSERT_TRUE(join.Cluster().AdvanceUntil([&] { return pickup.itemButtons.size() == 1; }));
    ItemButtonInfo& button = *pickup.itemButtons[0].Get();
    // Press and release together make the tap that asks for the pick-up.
    button.OnPointerDown();
    button.OnPointerUp();

    const InventoryManager& inventory = *body.GetComponent<InventoryManager>();
    // This is the server's inventory, so the wait ends once the server has put the whole stack in
    // the first slot.
    ASSERT_TRUE(join.Cluster().AdvanceUntil([&] {
        const InventorySlot* first = inventory.slots.front().Get();
        return first->item == &wood && first->amount == 50;
    }));
    // Gives the item's removal time to reach the client, so that both worlds and the button list
    // can be checked for leftovers.
    join.Cluster().Advance(0.5);
    EXPECT_TRUE(join.Server().FindObjectsOfType<Item>().empty());
    EXPECT_TRUE(join.Client(0).FindObjectsOfType<Item>().empty());
    EXPECT_TRUE(pickup.itemButtons.empty());
}

}  // namespace
}  // namespace game::test
