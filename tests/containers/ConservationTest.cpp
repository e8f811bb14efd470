// Deaths, takes, puts, closes, disconnects and destroyed containers in random order never make or
// lose an item: per item, what the inventories, graves, loot bags, boxes, cabinets and craft
// queues hold stays the same.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/net/NetworkIdentity.hpp"
#include "game/building/InCabinetScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/containers/GeneralLootScript.hpp"
#include "game/containers/GraveLootScript.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/InStorageScript.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/GameManager.hpp"
#include "tests/containers/ContainerCluster.hpp"

namespace game::test {

namespace {

using Totals = std::map<int, long long>;

// Adds up units per item id over the places on the server that can hold items. An id of -1 marks
// an empty entry. Two results can be compared directly to see whether something was made or lost.
Totals Count(engine::World& server) {
    Totals totals;
    for (InventoryManager* inventory : server.FindObjectsOfType<InventoryManager>(true))
        for (const auto& slot : inventory->slots)
            if (slot->Item()) totals[slot->Item()->id] += slot->amount;
    for (GraveLootScript* grave : server.FindObjectsOfType<GraveLootScript>(true))
        for (const SlotData& entry : grave->itemsList)
            if (entry.itemId != -1) totals[entry.itemId] += entry.amount;
    for (GeneralLootScript* bag : server.FindObjectsOfType<GeneralLootScript>(true))
        for (const SlotData& entry : bag->loot)
            if (entry.itemId != -1) totals[entry.itemId] += entry.amount;
    for (InStorageScript* box : server.FindObjectsOfType<InStorageScript>(true))
        for (const SlotData& slot : box->cabinetStorageList)
            if (slot.itemId != -1) totals[slot.itemId] += slot.amount;
    const GameTables& tables = GameManager::Instance(server)->Tables();
    // A queued craft has already taken its materials, so they are counted as recipe cost times
    // items still queued: 10 wood each with 3 queued counts as 30 wood. A position whose id has no
    // recipe adds nothing. The cast comes before the product, so it is worked out in long long.
    for (CraftManager* crafts : server.FindObjectsOfType<CraftManager>(true))
        for (const ServerQueueSlot& position : crafts->craftQueue)
            if (const auto* recipe = tables.FindRecipe(position.currSlotCraftItemId))
                for (const CraftResource& resource : recipe->craftResources)
                    totals[resource.craftObject->id] +=
                        static_cast<long long>(resource.craftObjectAmount) *
                        position.currSlotAmountItems;
    // Map equality compares keys too, so an item present with a total of 0 would differ from one
    // that is absent. Dropping zeros makes both read the same.
    std::erase_if(totals, [](const auto& entry) { return entry.second == 0; });
    return totals;
}

// Net ids of the containers of one kind that are still standing. Those marked for destruction are
// left out, so a random step does not pick one that is on its way out.
template <class T>
std::vector<std::uint32_t> Ids(engine::World& server) {
    std::vector<std::uint32_t> ids;
    for (T* script : server.FindObjectsOfType<T>(true))
        if (!script->GetGameObject().IsDestroying())
            ids.push_back(
                script->GetGameObject().template GetComponent<engine::NetworkIdentity>()->NetId());
    return ids;
}

}  // namespace

// Plays 40 random steps for each of three seeds and recounts after each one. Items may move
// between inventories, graves, bags and craft queues, but the totals have to match the count taken
// before the first step.
TEST(ConservationTest, DeathsTakesAndDisconnectsKeepEveryItem) {
    const char* kinds[] = {"Wood", "Stones", "Cloth", "Apple", "Stone Hatchet", "Gunpowder"};
    for (unsigned seed : {1u, 2u, 3u}) {
        constexpr std::size_t Players = 4;
        ContainerCluster c(Players);
        engine::World& server = c.nodes.Server();
        auto& manager = server.CreateObject("NetworkManager").AddComponent<MyNetworkManager>();
        manager.findPlayerRecord = [&server](const std::string& accountId) -> PlayerInfo* {
            return GameMultiplayerManager::Instance(server)->ByAccountId(accountId).get();
        };
        std::mt19937 random(seed);
        // Gives 0 to n - 1. n must be at least 1, since 0 - 1 wraps round to the largest size_t,
        // so callers check for empty lists first. All draws share one generator: adding or moving
        // a call changes the rest of that seed's run.
        auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        // A reference here turns false once its body is destroyed, which is how the steps below
        // tell the dead. Connection is tracked separately, because a body can outlast its player's
        // connection.
        std::vector<engine::Ref<engine::GameObject>> bodies;
        std::vector<bool> connected(Players, true);
        for (std::size_t p = 0; p < Players; ++p) {
            InventoryManager& inventory = c.Inventory(p);
            for (const auto& slot : inventory.slots) {
                slot->Clear();
                // Equipment slots stay empty, and so does about one in three of the others, which
                // leaves room for takes to land in.
                if (slot->IsEquipment() || pick(3) == 0) continue;
                const Inventory_Script* item = c.Item(kinds[pick(std::size(kinds))]);
                // From 1 up to the item's full stack: with a maximum of 1 the draw is 0 and the
                // amount 1.
                slot->Fill(item, 1 + static_cast<int>(pick(item->maximumAmount)), -1, "", -1);
            }
            inventory.InventoryOneUpdate();
            auto& queue = c.nodes.ServerBody(p)->GetComponent<CraftManager>()->craftQueue;
            // Puts work into one of the first five queue positions, so that a death or a
            // disconnect also has queued materials to account for.
            queue[pick(5)] = {static_cast<int>(pick(40)), 1 + static_cast<int>(pick(30)), 3};
            bodies.emplace_back(c.nodes.ServerBody(p));
        }
        c.nodes.Cluster().Advance(0.2);
        // Taken after the advance, so changes caused by the setup itself are not mistaken for a
        // loss in the first step.
        const Totals start = Count(server);

        for (int step = 0; step < 40; ++step) {
            std::vector<std::size_t> alive, playing;
            for (std::size_t p = 0; p < Players; ++p) {
                if (!bodies[p]) continue;
                alive.push_back(p);
                if (connected[p]) playing.push_back(p);
            }
            // 0 is a death, 1 a disconnect, 2 a take from a grave and 3 a take from a bag. A 0 or
            // 1 that lacks a second candidate falls through to the last branch and becomes a bag
            // take, so a disconnect leaves at least one player connected.
            const std::size_t what = pick(4);
            if (what == 0 && alive.size() > 1) {
                const std::size_t victim = alive[pick(alive.size())];
                // Drawn independently of the victim, so both can be the same body.
                const std::size_t killer = alive[pick(alive.size())];
                bodies[killer]->GetComponent<MobileCharacterController>()->IntermediaryHIT(
                    10000, bodies[victim]->GetComponent<engine::NetworkIdentity>()->NetId(),
                    "Fall");
            } else if (what == 1 && playing.size() > 1) {
                const std::size_t p = playing[pick(playing.size())];
                c.nodes.Cluster().ClientNet(p).Disconnect();
                connected[p] = false;
            } else if (!playing.empty()) {
                const std::size_t p = playing[pick(playing.size())];
                const bool grave = what == 2;
                const auto ids =
                    grave ? Ids<GraveLootScript>(server) : Ids<GeneralLootScript>(server);
                if (!ids.empty()) {
                    const std::uint32_t id = ids[pick(ids.size())];
                    // Moves the player onto the container, so that distance is no reason for the
                    // server to refuse the take.
                    c.nodes.MoveBody(p, c.nodes.Cluster()
                                            .ServerNet()
                                            .Find(id)
                                            ->GetGameObject()
                                            .GetTransform()
                                            .Position());
                    // 0 to 35, whatever the container holds. An index that hits nothing has to
                    // leave the totals alone too.
                    const auto index = static_cast<std::int32_t>(pick(36));
                    if (grave) {
                        auto* opener = bodies[p]->GetComponent<GraveOpener>();
                        opener->CmdGetInGraveInfo(id);
                        opener->CmdRequestToTakeLootFromGrave(id, index);
                    } else {
                        auto* opener = bodies[p]->GetComponent<MainOpener>();
                        // The open has to come first: the take passes only an index, so the server
                        // finds the bag through what this player has open.
                        opener->CmdCallOpenLoot(id);
                        opener->CmdRequestToTakeLoot(index);
                    }
                }
            }
            c.nodes.Cluster().Advance(0.3);
            ASSERT_EQ(Count(server), start) << "seed " << seed << ", step " << step;
        }
    }
}

// Two players put, take, open and close at random on one box, which is destroyed halfway and
// followed by a larger one. The calls go straight to the server's scripts, so they also arrive
// without an open window.
TEST(ConservationTest, PutsTakesClosesAndADestroyedBoxKeepEveryItem) {
    const char* kinds[] = {"Wood", "Stones", "Cloth", "Pistol Bullet", "Stone Hatchet"};
    for (unsigned seed : {1u, 2u, 3u}) {
        constexpr std::size_t Players = 2;
        ContainerCluster c(Players);
        engine::World& server = c.nodes.Server();
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        for (std::size_t p = 0; p < Players; ++p) {
            InventoryManager& inventory = c.Inventory(p);
            for (const auto& slot : inventory.slots) {
                slot->Clear();
                if (slot->IsEquipment() || pick(4) == 0) continue;
                const Inventory_Script* item = c.Item(kinds[pick(std::size(kinds))]);
                slot->Fill(item, 1 + static_cast<int>(pick(item->maximumAmount)), -1, "", -1);
            }
            inventory.InventoryOneUpdate();
        }
        std::uint32_t box = c.Place("Deploy_WoodenBox", engine::Vec3(0, 0, 2), 0);
        c.nodes.Cluster().Advance(0.2);
        const Totals start = Count(server);

        for (int step = 0; step < 80; ++step) {
            auto* opener = c.nodes.ServerBody(pick(Players))->GetComponent<StorageOpener>();
            // Gives -2 to 37, so some indexes lie below and some beyond the valid ones. The cast
            // comes before the subtraction; in size_t, 0 - 2 would wrap round instead of giving
            // -2.
            const auto index = static_cast<std::int32_t>(pick(40)) - 2;
            // Cases 0 to 2 get one draw in six each, and the default takes 3, 4 and 5, so half the
            // steps are puts and the box keeps filling.
            switch (pick(6)) {
                case 0:
                    opener->CmdCallCloseStorage();
                    break;
                case 1:
                    opener->CmdGetInStorageInfo(box);
                    break;
                case 2:
                    opener->CmdRequestToTakeLootFromCabinet(box, index);
                    break;
                default:
                    opener->CmdAddItemInCabinet(box, index);
                    break;
            }
            if (step == 40) {
                // Runs in the same frame as this step's random call, so an item just put in is
                // part of what the box gives up. The count below still has to match.
                c.nodes.Cluster().OnServer<ObjectInfo>(box)->DestroyObject();
                // What still arrives in this frame is refused.
                opener->CmdAddItemInCabinet(box, 6);
                opener->CmdRequestToTakeLootFromCabinet(box, 0);
            }
            // Placed after the switch, so the random call of step 41 still uses the id of the
            // destroyed box; the new one is in play from step 42.
            if (step == 41) box = c.Place("Deploy_LargeWoodenBox", engine::Vec3(1, 0, 2), 1);
            c.nodes.Cluster().Advance(0.1);
            // Checked at every step and fatal on a mismatch, so the seed and step printed belong
            // to the step that first broke the balance.
            ASSERT_EQ(Count(server), start) << "seed " << seed << ", step " << step;
        }
    }
}

}  // namespace game::test
