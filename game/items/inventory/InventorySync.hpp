#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/inventory/ArrowPaths.hpp"
#include "game/items/inventory/ThrowArc.hpp"

namespace engine {
class GameObject;
}

namespace game {

class CraftManager;
class InventoryManager;
struct Inventory_Script;
class QuickslotInventory;

// The inventory's network side, on the same character as its InventoryManager: the owner's
// commands, the per-slot push to the owner and the item notices "+{0}({1})" and "-{0}({1})".
// Every command acts on the inventory of the character it arrives on, the sender's own.
class InventorySync : public engine::NetworkBehaviour {
public:
    static constexpr const char* GrenadeName = "Homemade Grenade";
    static constexpr const char* SatchelChargeName = "Satchel Charge";
    static constexpr int SatchelChargeItemId = 40;
    // A throw's or an arrow's path starts at the thrower's hand or aim camera: this far from
    // the server's copy of the character at most (the camera's follow distance and height, and
    // the latency of a moving thrower).
    static constexpr float ThrowStartReach = 8;

    InventorySync();

    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<CraftManager> craftManager;
    engine::Ref<QuickslotInventory> quickslotInventory;
    int ActiveQuickSlotsItem = -1;  // the item id in the hand when the owner last tested it
    // Server: the bow's accepted arrow paths and the arrows they owe.
    ArrowPaths arrowPaths;

    // Server: keeps an accepted arrow path of `bow`, charging the arrow an earlier path still
    // owes; the path closes, and is charged when still owed, ArrowPaths::OpenSeconds later.
    void OpenArrowPath(ArrowPaths::Path path);
    // Server: arrows of the held bow in the inventory that no accepted path owes.
    int FreeArrows(const Inventory_Script& bow) const;

    // Server: removes up to `amountToRemove` units of the item named `resourceName`, stack by
    // stack in slot order, and refreshes. Answers the units actually removed (0 for an amount
    // of 0 or less, which changes nothing); the owner's notice shows that amount.
    int DeductionOfSlot(const std::string& resourceName, int amountToRemove);
    // Server: one TargetSendInventoryInfo per slot, in list order, to the owner.
    void SyncInventory();
    // Server: a world item of `amount` units 0.1 above the point; null when the item has no
    // world template (or the amount is below 1).
    engine::GameObject* SpawnItem(int itemId, int amount, int itemHP,
                                  const std::string& activeSkinName, int ammo, float xValue,
                                  float yValue, float zValue);
    // Server: the owner's gain notice (nothing when the character has no connection).
    void SendAddItemInfo(const std::string& itemName, int amount);
    // Phone: asks the server to drop the stack of a slot.
    void SendDrop(int slotIndex);
    // Phone: the bow shot's end pays its arrow; a grenade leaves the hand along its arc.
    void SendBowShot(const std::string& ammoItemName);
    void SendSpawnGrenade(const std::vector<engine::Vec3>& trajectoryPoints);
    // Phone: asks the server to split `amount` units off the stack at `slotIndex`.
    void SendSplit(int slotIndex, int amount);
    // Phone: the satchel charge's throw along the preview's arc.
    void SendSpawnExplosive(const PointList& trajectoryPoints, const engine::Quat& rotation,
                            std::uint32_t tNetId);
    // Phone: asks the server to exchange two slots.
    void SendExchange(int oldSlotIndex, int newSlotIndex);
    // Phone: the craft menu's requests.
    void SendSyncMyCraft();
    void SendAddCraftItem(int craftItemId, int craftItemsAmount);
    void SendRemoveCraftItem(int queueSlotIndex);
    // Bound in the scene: the held item is tested once.
    void CallCheckItemInHand();

    // Remote calls, argument order = wire order.
    void CmdSyncMyInventory();
    void TargetSendInventoryInfo(std::int32_t slotIndex, std::int32_t itemId, std::int32_t amount,
                                 std::int32_t itemHP, const std::string& activeSkinName,
                                 std::int32_t _ammo);
    void TargetAddItemInfo(const std::string& itemName, std::int32_t amount);
    void TargetDeductionItemInfo(const std::string& itemName, std::int32_t amount);
    void CmdAddItem(std::int32_t itemId, std::int32_t itemAmount, std::int32_t itemHP,
                    const std::string& activeSkinName, std::int32_t _ammo);
    void CmdNullifySlot(std::int32_t slotIndex);
    void CmdDeductionOfSlot(const std::string& resourceName, std::int32_t amountToRemove);
    void CmdSyncExchangeSlotData(std::int32_t oldSlotIndex, std::int32_t newSlotIndex);
    void CmdTryToSplitSlotItem(std::int32_t targetSlotIndex, std::int32_t _amountToSplit);
    // The craft queue's calls (the queue itself is the CraftManager's).
    void CmdSyncMyCraft();
    void TargetSendCraftInfo(std::int32_t curSlotIndex, std::int32_t CraftItemId,
                             std::int32_t SlotAmountItems, std::int32_t CraftTime);
    void CmdRequestToAddCraftItem(std::int32_t craftItemId, std::int32_t craftItemsAmount);
    void CmdRequestToRemoveCraftItem(std::int32_t queueSlotIndex);
    void CmdDropItem(std::int32_t slotIndex);
    void CmdBowShot(const std::string& ammoItemName);
    void CmdSpawnGrenade(const PointList& trajectoryPoints);
    void CmdSpawnExplosive(const PointList& trajectoryPoints, const engine::Quat& _rotation,
                           std::uint32_t tNetId);
    void RpcSpawnGrenade(const PointList& trajectoryPoints);
    void RpcSpawnExplosive(const PointList& trajectoryPoints, const engine::Quat& _rotation);

protected:
    void Awake() override;
    void Start() override;

private:
    void RegisterCraftCalls();
    engine::Routine CheckItemInHandLater();
    engine::Routine CloseArrowPaths();
    void ChargeArrows(const ArrowPaths::Owing& owed);
    bool HasConnection() const;
    void RegisterUseCalls();
    // Server: a throw path the hub may fly, starting at this character.
    bool ThrowPathFits(const PointList& trajectoryPoints, const ThrowArc& arc) const;
    void TestHeldItem();
};

}  // namespace game
