/*
 * Runs a character's crafting queue on the server and keeps track of the recipes the player has
 * learned. A request is checked, its ingredients are taken and the crafts enter craftQueue; one
 * routine then counts down position 0, hands out the results and moves the later positions up.
 * Cancelling a position gives back the ingredients of its unfinished crafts. A second array
 * mirrors what the phone was last sent, so that a sender can tell which positions have changed.
 * Learned ids are held in idList and in research files kept by account.
 */
#include "game/items/inventory/CraftManager.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/WorkbenchZones.hpp"
#include "game/items/CraftInventory_Script.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ResearchFiles.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {
namespace {

// Units of this very definition the inventory holds.
long long Held(const InventoryManager& inventory, const Inventory_Script* item) {
    long long held = 0;
    // Slots are matched by the definition's pointer, not by name or id, and the sum is wide enough
    // for many large stacks.
    for (const auto& ref : inventory.slots)
        if (const InventorySlot* slot = ref.Get(); slot && slot->Item() == item)
            held += slot->amount;
    return held;
}

}  // namespace

CraftManager::CraftManager() {
    // Asked once each time the local character is set.
    RegisterCommand("CmdRequestIDList", &CraftManager::CmdRequestIDList,
                    engine::CallBudget::Query(1));
    RegisterTargetRpc("TargetReceiveIDList", &CraftManager::TargetReceiveIDList);
    RegisterTargetRpc("TargetAddedNewId", &CraftManager::TargetAddedNewId);
}

void CraftManager::Awake() {
    inventoryManager = GetGameObject().GetComponent<InventoryManager>();
    inventorySync = GetGameObject().GetComponent<InventorySync>();
    BindMenu();
}

void CraftManager::OnDisable() {
    currentWBlevel = 0;
}

// Null means either that the tables are not there or that the id is unknown, and callers treat
// both as no recipe.
const CraftInventory_Script* CraftManager::Recipe(int id) const {
    const GameTables* tables = GetWorld().Statics<WorldContent>().tables.get();
    return tables ? tables->FindRecipe(id) : nullptr;
}

std::string CraftManager::Account() const {
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    return client ? client->PlayerId : std::string();
}

int CraftManager::WorkbenchLevel() const {
    WorkbenchZones* zones = WorkbenchZones::Of(GetWorld());
    // Without zones the level is 0, which rules out recipes that ask for a higher one.
    return zones ? zones->LevelAt(GetGameObject()) : 0;
}

// Server ---------------------------------------------------------------------------------------

bool CraftManager::Knows(const CraftInventory_Script& recipe) {
    // The checks in memory come first, and the research files are asked only when those fail. A
    // player without an account has no file to look in.
    if (recipe.KnownByDefault || HasID(recipe.id)) return true;
    const std::string account = Account();
    return !account.empty() &&
           ResearchFiles::Of(GetWorld()).Ids(account, GetWorld().GetLog()).contains(recipe.id);
}

// All checks come before the first deduction, so a refused request costs the player nothing.
void CraftManager::RequestToAddCraftItem(int craftItemId, int craftItemsAmount) {
    const CraftInventory_Script* recipe = Recipe(craftItemId);
    InventoryManager* inventory = inventoryManager.Get();
    InventorySync* sync = inventorySync.Get();
    if (!recipe || !recipe->finalCraft || !inventory || !sync) return;
    // The lower bound matters as much as the upper one: a negative count would pass the ingredient
    // check and turn the deduction negative.
    if (craftItemsAmount < 1 || craftItemsAmount > MaxCraftsPerRequest) return;
    if (!Knows(*recipe) || recipe->workbenchLevel > WorkbenchLevel()) return;
    // For 3 crafts at 20 units each, 60 units must be held. The product is formed as long long so
    // that it cannot overflow an int.
    for (const CraftResource& resource : recipe->craftResources)
        if (Held(*inventory, resource.craftObject) <
            static_cast<long long>(craftItemsAmount) * resource.craftObjectAmount)
            return;
    // A free position offers MaxQueued places, and one that already holds 3 of this recipe offers
    // MaxQueued less 3. Positions busy with other recipes offer none.
    long long room = 0;
    for (const ServerQueueSlot& position : craftQueue) {
        if (!position.Busy())
            room += CraftManager::MaxQueued;
        else if (position.currSlotCraftItemId == craftItemId)
            room += CraftManager::MaxQueued - position.currSlotAmountItems;
    }
    if (room < craftItemsAmount) {
        GetWorld().GetLog().Info("Not enough space in queue");
        return;
    }
    for (const CraftResource& resource : recipe->craftResources)
        if (resource.craftObject)
            sync->DeductionOfSlot(resource.craftObject->itemName,
                                  craftItemsAmount * resource.craftObjectAmount);
    ServerAddNewCraft(craftItemId, craftItemsAmount);
}

void CraftManager::ServerAddNewCraft(int craftItemId, int craftItemsAmount) {
    const CraftInventory_Script* recipe = Recipe(craftItemId);
    if (!recipe) return;
    int left = craftItemsAmount;
    for (ServerQueueSlot& position : craftQueue) {
        if (left <= 0) break;
        if (position.currSlotCraftItemId == craftItemId) {
            const int taken =
                std::min(left, CraftManager::MaxQueued - position.currSlotAmountItems);
            // Only the count grows. The remaining time is left alone, so a craft under way keeps
            // its progress.
            position.currSlotAmountItems += taken;
            left -= taken;
        } else if (!position.Busy()) {
            position = {craftItemId, left, static_cast<float>(recipe->craftTime)};
            left = 0;
        }
    }
    // A second routine would count the same head down twice as fast, so one is started only when
    // none is running. The routine clears the flag itself when the queue is empty.
    if (!isCrafting) {
        isCrafting = true;
        StartRoutine(QueueProcess());
    }
}

engine::Routine CraftManager::QueueProcess() {
    while (true) {
        if (std::all_of(craftQueue.begin(), craftQueue.end(),
                        [](const ServerQueueSlot& position) { return !position.Busy(); })) {
            isCrafting = false;
            co_return;
        }
        isCrafting = true;
        // Cancelling position 0 leaves a gap at the front. Moving up without a wait closes it at
        // no cost in time, and the loop ends because the test above found at least one busy
        // position.
        if (!craftQueue[0].Busy()) {
            MoveUp();
            continue;
        }
        co_await engine::WaitSeconds{1};
        // The queue and the inventory can change during the wait, so both are looked at after it.
        ServerQueueSlot& head = craftQueue[0];
        const InventoryManager* inventory = inventoryManager.Get();
        // The queue stands still, keeping the time spent, while nothing could take a result.
        if (inventory && inventory->emptySlots > 0) head.currCraftTime -= 1;
        // A craft time of 5 is used up on the fifth pass that finds an empty inventory slot.
        if (head.currCraftTime > 0) continue;
        head.currSlotAmountItems -= 1;
        const CraftInventory_Script* recipe = Recipe(head.currSlotCraftItemId);
        if (recipe) FinishCraft(*recipe);
        // The position is given up after its last craft, or when its recipe cannot be found, since
        // there would be no craft time to start again with.
        if (head.currSlotAmountItems <= 0 || !recipe)
            MoveUp();
        else
            head.currCraftTime = recipe->craftTime;
    }
}

void CraftManager::MoveUp() {
    std::move(craftQueue.begin() + 1, craftQueue.end(), craftQueue.begin());
    // The shift leaves the last position with its old content, which would be crafted a second
    // time if it were not cleared.
    craftQueue.back().Clear();
}

void CraftManager::FinishCraft(const CraftInventory_Script& recipe) {
    InventoryManager* inventory = inventoryManager.Get();
    const Inventory_Script* item = recipe.finalCraft;
    if (!inventory || !item) return;
    inventory->AddItemOrDrop(item, recipe.craftAmount, item->startDurability, "",
                             item->capacity < 2 ? -1 : 0);
}

void CraftManager::RequestToRemoveCraftItem(int queueSlotIndex) {
    if (queueSlotIndex < 0 || queueSlotIndex >= QueueSize) return;
    ServerQueueSlot& position = craftQueue[static_cast<std::size_t>(queueSlotIndex)];
    const CraftInventory_Script* recipe = Recipe(position.currSlotCraftItemId);
    InventoryManager* inventory = inventoryManager.Get();
    if (!position.Busy() || !recipe || !inventory) return;
    // The room is counted in full stacks, rounded down for each resource: 60 units with stacks of
    // 50 count as 1. The lower limit of 1 on the stack size prevents a division by zero.
    long long neededRoom = 0;
    for (const CraftResource& resource : recipe->craftResources)
        if (resource.craftObject)
            neededRoom += static_cast<long long>(resource.craftObjectAmount) *
                          position.currSlotAmountItems /
                          std::max(resource.craftObject->maximumAmount, 1);
    engine::Log& log = GetWorld().GetLog();
    if (inventory->emptySlots < neededRoom) {
        log.Info("Not enough space in inventory to cancel craft");
        return;
    }
    // Read before Clear wipes the position. The craft under way is still in this count, so its
    // ingredients come back in full whatever time it has run.
    const int crafts = position.currSlotAmountItems;
    position.Clear();
    for (const CraftResource& resource : recipe->craftResources) {
        if (!resource.craftObject) continue;
        const int units = resource.craftObjectAmount * crafts;
        log.Info("Add " + resource.craftObject->itemName + ": " + std::to_string(units));
        inventory->AddItemOrDrop(resource.craftObject, units, -1, "", -1);
    }
}

namespace {
// A position as the phone holds it after TargetSendCraftInfo: the time as the whole seconds
// sent, and kept only for position 0.
ServerQueueSlot AsPhoneHolds(const ServerQueueSlot& position, int index) {
    // A time of 4.5 is held as 4. Without the same rounding here, PhoneLacks would report
    // differences that the phone was never sent.
    return {position.currSlotCraftItemId, position.currSlotAmountItems,
            index == 0 ? static_cast<float>(static_cast<std::int32_t>(position.currCraftTime)) : 0};
}
}  // namespace

bool CraftManager::PhoneLacks(int position, engine::ConnectionId phone) {
    if (position < 0 || position >= QueueSize) return false;
    const auto at = static_cast<std::size_t>(position);
    // A different connection, or a position not yet sent to this one, counts as lacking without
    // any comparison.
    if (phone != phoneConnection || !phoneHolds[at]) return true;
    const ServerQueueSlot now = AsPhoneHolds(craftQueue[at], position);
    const ServerQueueSlot& held = phoneQueue[at];
    return now.currSlotCraftItemId != held.currSlotCraftItemId ||
           now.currSlotAmountItems != held.currSlotAmountItems ||
           now.currCraftTime != held.currCraftTime;
}

// Records the position as it is now, so it has to be called before the queue changes again after a
// send.
void CraftManager::SentToPhone(int position, engine::ConnectionId phone) {
    if (position < 0 || position >= QueueSize) return;
    // A new connection has received nothing of what the earlier one was sent, so all marks are
    // dropped.
    if (phone != phoneConnection) {
        phoneConnection = phone;
        phoneHolds.fill(false);
    }
    const auto at = static_cast<std::size_t>(position);
    phoneQueue[at] = AsPhoneHolds(craftQueue[at], position);
    phoneHolds[at] = true;
}

void CraftManager::AddID(int id) {
    if (!HasID(id)) {
        idList.push_back(id);
        SendTarget(&CraftManager::TargetAddedNewId, id);
    }
    // Runs even when the id was already in the list, so an id known only in memory still reaches
    // the account's file.
    AddIDFile(id);
}

bool CraftManager::HasID(int id) const {
    return std::find(idList.begin(), idList.end(), id) != idList.end();
}

void CraftManager::AddIDFile(int id) {
    const std::string account = Account();
    if (!account.empty()) ResearchFiles::Of(GetWorld()).AddIDFile(account, id, GetWorld().GetLog());
}

// The answer is taken from the account's file, not from idList, and the set gives it in ascending
// order without duplicates. With no account there is no answer at all.
void CraftManager::CmdRequestIDList() {
    const std::string account = Account();
    if (account.empty()) return;
    const std::set<int>& ids = ResearchFiles::Of(GetWorld()).Ids(account, GetWorld().GetLog());
    SendTarget(&CraftManager::TargetReceiveIDList,
               IntArray(std::vector<std::int32_t>(ids.begin(), ids.end())));
}

// Owner's phone --------------------------------------------------------------------------------

void CraftManager::TargetReceiveIDList(const IntArray& ids) {
    // The list is replaced, not merged, and a null array empties it.
    idList = ids ? std::vector<int>(ids->begin(), ids->end()) : std::vector<int>();
    GetWorld().GetLog().Info("Received ID list from server");
}

void CraftManager::TargetAddedNewId(std::int32_t id) {
    // The id may have come already with the full list, so it is checked before it is added.
    if (!HasID(id)) idList.push_back(id);
}

}  // namespace game
