/*
 * Carries inventory changes between the server and the client that owns the character. The owner's
 * commands act on the server's slots, SyncInventory sends those slots back one message at a time,
 * and TargetSendInventoryInfo rebuilds the owner's slot, icon, texts and worn clothes from each
 * message. The owner asks for the first push in Start. Awake looks up the sibling components that
 * the other methods work through, and these methods test each reference before use.
 */
#include "game/items/inventory/InventorySync.hpp"

#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/items/inventory/ClothAdder.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/Item.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/MoveAndDropItem.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {
namespace {

// The protection text an equipment slot of this kind shows; -1 for kinds without one.
int ProtectionTextOf(ClothType kind) {
    // The result is an index into the inventory's ProjectileTexts, and SetProtectionText does
    // nothing on -1.
    switch (kind) {
        case ClothType::Head:
            return InventoryManager::HeadText;
        case ClothType::BodyArmor:
            return InventoryManager::BodyArmorText;
        case ClothType::LegArmor:
            return InventoryManager::LegArmorText;
        case ClothType::Feet:
            return InventoryManager::FeetText;
        default:
            return -1;
    }
}

void SetProtectionText(InventoryManager& inventory, ClothType kind, std::string text) {
    // The sign is tested before the cast, because -1 converted to std::size_t would become a huge
    // index.
    if (int index = ProtectionTextOf(kind); index >= 0)
        inventory.ProjectileTexts[static_cast<std::size_t>(index)] = std::move(text);
}

// Notice('+', "Wood", 5) gives "+Wood(5)". The sign joins as a character, not as a number, because
// itemName is a std::string.
std::string Notice(char sign, const std::string& itemName, int amount) {
    return sign + itemName + "(" + std::to_string(amount) + ")";
}

}  // namespace

InventorySync::InventorySync() {
    // A request for the whole inventory (one message per slot): once per need.
    RegisterCommand("CmdSyncMyInventory", &InventorySync::CmdSyncMyInventory,
                    engine::CallBudget::Query(2));
    RegisterTargetRpc("TargetSendInventoryInfo", &InventorySync::TargetSendInventoryInfo);
    RegisterTargetRpc("TargetAddItemInfo", &InventorySync::TargetAddItemInfo);
    RegisterTargetRpc("TargetDeductionItemInfo", &InventorySync::TargetDeductionItemInfo);
    // Inventory actions: one per drag, drop or split on the inventory screen.
    constexpr auto kSlotActions = engine::CallBudget::Calls(20, 40);
    RegisterCommand("CmdAddItem", &InventorySync::CmdAddItem, kSlotActions);
    RegisterCommand("CmdNullifySlot", &InventorySync::CmdNullifySlot, kSlotActions);
    RegisterCommand("CmdDeductionOfSlot", &InventorySync::CmdDeductionOfSlot, kSlotActions);
    RegisterCommand("CmdSyncExchangeSlotData", &InventorySync::CmdSyncExchangeSlotData,
                    kSlotActions);
    RegisterCommand("CmdTryToSplitSlotItem", &InventorySync::CmdTryToSplitSlotItem, kSlotActions);
    // The craft and use calls are registered by their own methods, so both must run here along
    // with the registrations above.
    RegisterCraftCalls();
    RegisterUseCalls();
}

void InventorySync::Awake() {
    inventoryManager = GetGameObject().GetComponent<InventoryManager>();
    craftManager = GetGameObject().GetComponent<CraftManager>();
    quickslotInventory = GetGameObject().GetComponent<QuickslotInventory>();
}

void InventorySync::Start() {
    // Only the owning client continues; a copy of the character owned by someone else sends no
    // request.
    if (!IsClient() || !IsOwned()) return;
    SendCommand(&InventorySync::CmdSyncMyInventory);
    StartRoutine(CheckItemInHandLater());
}

engine::Routine InventorySync::CheckItemInHandLater() {
    // This is a fixed delay, not a wait for the slot messages. TestHeldItem does its own check
    // when the last slot arrives.
    co_await engine::WaitSeconds{1};
    CallCheckItemInHand();
}

void InventorySync::CallCheckItemInHand() {
    // Unlike TestHeldItem, this checks without comparing ids and leaves ActiveQuickSlotsItem
    // unchanged.
    if (QuickslotInventory* quickslot = quickslotInventory.Get()) quickslot->CheckItemInHand();
}

bool InventorySync::HasConnection() const {
    return OwnerConnection() != engine::kNoConnection;
}

// Server side ---------------------------------------------------------------------------------

int InventorySync::DeductionOfSlot(const std::string& resourceName, int amountToRemove) {
    if (!engine::RoleGuard::Server(GetWorld(), "int InventorySync::DeductionOfSlot(string,int)"))
        return 0;
    InventoryManager* inventory = inventoryManager.Get();
    if (!inventory || amountToRemove <= 0) return 0;
    int left = amountToRemove;
    // Removing 50 from stacks of 30 and 40 nullifies the first, leaving 20 to take, and the second
    // stack then keeps 20. A stack exactly equal to the remainder is nullified too, so no item
    // stays behind with an amount of 0.
    for (const auto& ref : inventory->slots) {
        if (left <= 0) break;
        InventorySlot* slot = ref.Get();
        if (!slot || !slot->Item() || slot->Item()->itemName != resourceName) continue;
        if (slot->amount > left) {
            slot->amount -= left;
            left = 0;
        } else {
            left -= slot->amount;
            inventory->Nullify(*slot);
        }
    }
    // This is less than requested when the stacks run out: asking for 50 with 30 held removes 30.
    // A caller that needs the full amount must compare the returned value.
    const int removed = amountToRemove - left;
    if (removed > 0 && HasConnection())
        SendTarget(&InventorySync::TargetDeductionItemInfo, resourceName, removed);
    // The refresh runs even when no stack matched; only the early returns above skip it.
    inventory->InventoryOneUpdate();
    return removed;
}

void InventorySync::SyncInventory() {
    if (!engine::RoleGuard::Server(GetWorld(), "void InventorySync::SyncInventory()")) return;
    InventoryManager* inventory = inventoryManager.Get();
    if (!inventory || !HasConnection()) return;
    for (std::size_t i = 0; i < inventory->slots.size(); ++i) {
        const InventorySlot* slot = inventory->slots[i].Get();
        // Null entries are skipped without renumbering, so i remains the list position that the
        // receiver passes to SlotAt.
        if (!slot) continue;
        // Empty slots are sent as well, with item id -1, so that the owner clears whatever it
        // still shows there.
        SendTarget(&InventorySync::TargetSendInventoryInfo, static_cast<std::int32_t>(i),
                   slot->Item() ? slot->Item()->id : -1, slot->amount, slot->durability,
                   slot->activeSkinName, slot->ammo);
    }
}

engine::GameObject* InventorySync::SpawnItem(int itemId, int amount, int itemHP,
                                             const std::string& activeSkinName, int ammo,
                                             float xValue, float yValue, float zValue) {
    engine::World& world = GetWorld();
    if (!engine::RoleGuard::Server(
            world, "void InventorySync::SpawnItem(int,int,int,string,int,float,float,float)"))
        return nullptr;
    if (amount < 1) return nullptr;
    const Inventory_Script* definition = FindItemDefinition(world, itemId);
    // The template is checked before spawning, so an unknown id, an empty template name or a
    // missing asset ends in a log entry and null instead of a spawn attempt.
    if (!definition || definition->itemTemplate.empty() ||
        !engine::Assets::Of(world).Contains(definition->itemTemplate)) {
        world.GetLog().Error("Ошибка! Не найден обьект для спавна. Номер обьекта при попытке - " +
                             std::to_string(itemId) + "\n");
        return nullptr;
    }
    // The object is spawned with the hidden option and receives its stack data afterwards. This
    // method does not reveal it before returning it.
    engine::GameObject* object = engine::NetworkServer::Of(world).Spawn(
        definition->itemTemplate, engine::Vec3(xValue, yValue + 0.1f, zValue), engine::Identity(),
        {.hidden = true});
    if (!object) return nullptr;
    if (Item* worldItem = object->GetComponent<Item>()) {
        worldItem->assetReferenceName = definition->itemTemplate;
        // A definition already set on the spawned object is kept; the other fields are overwritten
        // with this stack's values.
        if (!worldItem->item) worldItem->item = definition;
        worldItem->amount = amount;
        worldItem->durability = itemHP;
        worldItem->activeSkinName = activeSkinName;
        worldItem->ammo = ammo;
    }
    return object;
}

void InventorySync::SendAddItemInfo(const std::string& itemName, int amount) {
    if (HasConnection()) SendTarget(&InventorySync::TargetAddItemInfo, itemName, amount);
}

void InventorySync::CmdSyncMyInventory() {
    SyncInventory();
}

// Changes nothing whatever the arguments; only the item id is read, for the log.
void InventorySync::CmdAddItem(std::int32_t itemId, std::int32_t, std::int32_t, const std::string&,
                               std::int32_t) {
    // Every gain is computed on the server by the operation that grants it.
    GetWorld().GetLog().Warning("CmdAddItem refused (item " + std::to_string(itemId) +
                                "): items are gained only through the server");
}

void InventorySync::CmdNullifySlot(std::int32_t slotIndex) {
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* slot = inventory ? inventory->SlotAt(slotIndex) : nullptr;
    // An empty slot is left alone, so Nullify runs here only for a slot that holds an item.
    if (!slot || !slot->Item()) return;
    inventory->Nullify(*slot);
}

void InventorySync::CmdDeductionOfSlot(const std::string& resourceName,
                                       std::int32_t amountToRemove) {
    // The returned count is dropped, as a command carries no answer; the owner learns the amount
    // from the deduction notice.
    DeductionOfSlot(resourceName, amountToRemove);
}

void InventorySync::CmdSyncExchangeSlotData(std::int32_t oldSlotIndex, std::int32_t newSlotIndex) {
    InventoryManager* inventory = inventoryManager.Get();
    if (!inventory || oldSlotIndex == newSlotIndex) return;
    InventorySlot* source = inventory->SlotAt(oldSlotIndex);
    InventorySlot* target = inventory->SlotAt(newSlotIndex);
    // The exchange is carried out by the source slot's drag handle, so a source without one cannot
    // be exchanged. The target needs no handle for this check.
    MoveAndDropItem* handle = source ? source->Handle() : nullptr;
    if (!handle || !target) return;
    // ExchangeSlotData is given only the target, so the inventory's current slot is pointed at the
    // source before the call.
    inventory->currentSlot = source;
    inventory->currentSlotIndex = oldSlotIndex;
    handle->ExchangeSlotData(*target);
}

void InventorySync::CmdTryToSplitSlotItem(std::int32_t targetSlotIndex,
                                          std::int32_t _amountToSplit) {
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* source = inventory ? inventory->SlotAt(targetSlotIndex) : nullptr;
    if (!source || source->IsEquipment() || !source->Item()) return;
    // At least one unit must stay behind: a stack of 10 can give up 1 to 9. This also stops a
    // negative amount, which would otherwise enlarge the source stack below.
    if (_amountToSplit < 1 || _amountToSplit >= source->amount) return;
    InventorySlot* target = inventory->FirstEmptyOrdinarySlot();
    if (!target) return;
    // The new stack starts without durability, skin or ammunition. Splitting 4 off 10 fills the
    // target with 4 and leaves 6, so the total is unchanged.
    target->Fill(source->Item(), _amountToSplit, -1, "", -1);
    source->amount -= _amountToSplit;
    inventory->InventoryOneUpdate();
}

// Owner's phone -------------------------------------------------------------------------------

void InventorySync::SendExchange(int oldSlotIndex, int newSlotIndex) {
    SendCommand(&InventorySync::CmdSyncExchangeSlotData, oldSlotIndex, newSlotIndex);
}

void InventorySync::TargetSendInventoryInfo(std::int32_t slotIndex, std::int32_t itemId,
                                            std::int32_t amount, std::int32_t itemHP,
                                            const std::string& activeSkinName, std::int32_t _ammo) {
    engine::World& world = GetWorld();
    InventoryManager* inventory = inventoryManager.Get();
    InventorySlot* slot = inventory ? inventory->SlotAt(slotIndex) : nullptr;
    if (!slot) return;
    const Inventory_Script* definition = nullptr;
    // An id of -1 means an empty slot and leaves definition null. Any other id must be found in
    // the item tables, or the slot stays as it was.
    if (itemId != -1) {
        definition = FindItemDefinition(world, itemId);
        if (!definition) return;
    }
    ClothAdder* clothAdder = inventory->clothAdder.Get();
    if (!definition) {
        inventory->Nullify(*slot);
        // Clothes are removed only where this slot is wearing some, so repeated messages for an
        // empty equipment slot do not remove them twice.
        if (clothAdder && clothAdder->CheckIfSlotExists(slotIndex) &&
            clothAdder->GetClothWithSlot(slotIndex)) {
            clothAdder->RemoveClothes(slotIndex);
            SetProtectionText(*inventory, slot->clothType, "0%");
        }
    } else {
        slot->Fill(definition, amount, itemHP, activeSkinName, _ammo);
        // The item's own icon is set first and serves as the fallback. A skin named "Gold" looks
        // for the asset "GoldIcon" and replaces the icon only if that exists.
        slot->iconPicture = definition->icon;
        slot->iconAlpha = 1;
        if (!activeSkinName.empty()) {
            const std::string skinIcon = activeSkinName + "Icon";
            if (engine::Assets::Of(world).Contains(skinIcon))
                slot->iconPicture = skinIcon;
            else
                world.GetLog().Warning("Failed to load skin image: InvalidKey");
        }
        slot->itemAmountText = std::to_string(amount);
        slot->RedrawTexts();  // empties the amount of an unstackable item
        if (slot->IsEquipment() && clothAdder) {
            const ClothWithSlot* worn = clothAdder->GetClothWithSlot(slotIndex);
            const std::string& model = definition->itemTemplateForUsage;
            // Clothes are added when nothing is worn or the worn model differs, and in the second
            // case the old ones come off first. A repeated message for the same model changes
            // neither the clothes nor the protection text.
            bool dress = worn == nullptr;
            if (worn && !worn->Wears(model)) {
                clothAdder->RemoveClothes(slotIndex);
                dress = true;
            }
            if (dress) {
                clothAdder->AddClothes(model, slotIndex, itemId);
                SetProtectionText(*inventory, slot->clothType,
                                  std::to_string(definition->Projectile) + "%");
            }
        }
    }
    // SyncInventory sends slots in list order, so the last index marks the end of a full push:
    // with 30 slots, index 29 triggers the test. Testing earlier could read a held slot that is
    // not yet updated.
    if (slotIndex == static_cast<int>(inventory->slots.size()) - 1) TestHeldItem();
}

void InventorySync::TestHeldItem() {
    QuickslotInventory* quickslot = quickslotInventory.Get();
    if (!quickslot) return;
    const InventorySlot* held = quickslot->currentSlot.Get();
    const int heldId = held && held->Item() ? held->Item()->id : -1;
    // The check runs only when the id in the hand has changed since the last test. An empty hand
    // counts as -1, which is also the starting value, so a first push with nothing held checks
    // nothing.
    if (heldId == ActiveQuickSlotsItem) return;
    quickslot->CheckItemInHand();
    // Recorded here so that the next full push with the same item in hand stops at the comparison
    // above.
    ActiveQuickSlotsItem = heldId;
}

void InventorySync::TargetAddItemInfo(const std::string& itemName, std::int32_t amount) {
    HUDMessage::ShowMessage(GetWorld(), Notice('+', itemName, amount));
}

void InventorySync::TargetDeductionItemInfo(const std::string& itemName, std::int32_t amount) {
    HUDMessage::ShowMessage(GetWorld(), Notice('-', itemName, amount));
}

}  // namespace game
