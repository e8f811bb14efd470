// Dropping a stack and paying for shots and throws: each checked against the server's slots.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/core/ThrowSpawns.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ChargeTarget.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/items/inventory/ThrowPath.hpp"

namespace game {
namespace {

// A finite rotation as a unit quaternion; the zero rotation stands for none.
std::optional<engine::Quat> Normalised(const engine::Quat& q) {
    // A NaN or infinite component cannot be scaled into a direction, so the caller gets nothing
    // and refuses the throw.
    if (!engine::IsFinite(q)) return std::nullopt;
    // Scaling by the largest component first keeps the squares inside normalize from overflowing
    // or vanishing to zero. For (0, 0, 3e30, 4e30) the squares exceed a float, but dividing by
    // 4e30 gives (0, 0, 0.75, 1) with length 1.25, and the result is (0, 0, 0.6, 0.8).
    const float largest = std::max({std::abs(q.x), std::abs(q.y), std::abs(q.z), std::abs(q.w)});
    // Dividing by zero would give NaN, so this case leaves before the division.
    if (largest == 0) return engine::Identity();
    return glm::normalize(q / largest);
}

bool AnySlotHolds(const InventoryManager& inventory, auto&& matches) {
    return std::ranges::any_of(inventory.slots, [&](const auto& ref) {
        return ref.Get() && ref->Item() && matches(*ref->Item());
    });
}

}  // namespace

void InventorySync::RegisterUseCalls() {
    RegisterCommand("CmdDropItem", &InventorySync::CmdDropItem, engine::CallBudget::Calls(20, 40));
    // A bow's draw takes more than a second; a throw's animation as long.
    constexpr auto kShots = engine::CallBudget::Calls(2, 4);
    RegisterCommand("CmdBowShot", &InventorySync::CmdBowShot, kShots);
    RegisterCommand("CmdSpawnGrenade", &InventorySync::CmdSpawnGrenade, kShots);
    RegisterCommand("CmdSpawnExplosive", &InventorySync::CmdSpawnExplosive, kShots);
    RegisterClientRpc("RpcSpawnGrenade", &InventorySync::RpcSpawnGrenade);
    RegisterClientRpc("RpcSpawnExplosive", &InventorySync::RpcSpawnExplosive);
}

// The Send functions only ask: no slot changes here, and the matching command decides on the
// server from its own slots.
void InventorySync::SendDrop(int slotIndex) {
    SendCommand(&InventorySync::CmdDropItem, slotIndex);
}

// Neither the rotation nor tNetId is used as sent: the command normalises the one and passes the
// other through ChargeTarget::Resolve together with the path.
void InventorySync::SendSpawnExplosive(const PointList& trajectoryPoints,
                                       const engine::Quat& rotation, std::uint32_t tNetId) {
    SendCommand(&InventorySync::CmdSpawnExplosive, trajectoryPoints, rotation, tNetId);
}

void InventorySync::SendBowShot(const std::string& ammoItemName) {
    SendCommand(&InventorySync::CmdBowShot, ammoItemName);
}

void InventorySync::SendSpawnGrenade(const std::vector<engine::Vec3>& trajectoryPoints) {
    SendCommand(&InventorySync::CmdSpawnGrenade, PointList(trajectoryPoints));
}

void InventorySync::SendSplit(int slotIndex, int amount) {
    SendCommand(&InventorySync::CmdTryToSplitSlotItem, slotIndex, amount);
}

void InventorySync::CmdDropItem(std::int32_t slotIndex) {
    InventoryManager* inventory = inventoryManager.Get();
    // A missing inventory also ends as a null slot, so the one test below covers it along with a
    // null or empty slot.
    InventorySlot* slot = inventory ? inventory->SlotAt(slotIndex) : nullptr;
    if (!slot || !slot->Item()) return;
    // The current slot moves to this one before the spawn is tried, so it stays there even when
    // the spawn is refused.
    inventory->currentSlot = slot;
    inventory->currentSlotIndex = slotIndex;
    // The stack lands at the server's position of the character; the client sends nothing but a
    // slot index.
    const engine::Vec3 at = GetTransform().Position();
    // A stack that cannot lie on the ground stays in the slot rather than vanish.
    if (!SpawnItem(slot->Item()->id, slot->amount, slot->durability, slot->activeSkinName,
                   slot->ammo, at.x, at.y, at.z))
        return;
    if (HasConnection())
        SendTarget(&InventorySync::TargetDeductionItemInfo, slot->Item()->itemName, slot->amount);
    // Emptied last, because the spawn and the message above still read the item and its amount
    // from this slot. Leaving it filled would double the stack.
    inventory->Nullify(*slot);
}

// The name sent by the owner must equal the ammoResource name of an item in a slot the hot bar
// holds. That test comes before arrowPaths.Settle(), so a wrong name leaves an open path
// unsettled.
void InventorySync::CmdBowShot(const std::string& ammoItemName) {
    const InventoryManager* inventory = inventoryManager.Get();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    if (!inventory || !hotBar) return;
    // Only the arrows of the bow in the hand are shot.
    const bool bowHeld = std::ranges::any_of(inventory->slots, [&](const auto& ref) {
        const InventorySlot* slot = ref.Get();
        return slot && slot->Item() && slot->Item()->ammoResource &&
               slot->Item()->ammoResource->itemName == ammoItemName && hotBar->Holds(*slot);
    });
    // The shot's end pays the arrow its path owes; without an open path it pays nothing.
    if (bowHeld && arrowPaths.Settle()) DeductionOfSlot(ammoItemName, 1);
}

// The path is measured from the server's position of this character, and the arc depends on what
// is thrown: GrenadeArc or SatchelArc.
bool InventorySync::ThrowPathFits(const PointList& trajectoryPoints, const ThrowArc& arc) const {
    return ThrowPath::Fits(GetWorld(), trajectoryPoints, arc, GetTransform().Position(),
                           ThrowStartReach);
}

void InventorySync::CmdSpawnGrenade(const PointList& trajectoryPoints) {
    const InventoryManager* inventory = inventoryManager.Get();
    if (!inventory || !ThrowPathFits(trajectoryPoints, GrenadeArc)) return;
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const bool held = hotBar && std::ranges::any_of(inventory->slots, [&](const auto& ref) {
                          const InventorySlot* slot = ref.Get();
                          return slot && slot->Item() && slot->Item()->itemName == GrenadeName &&
                                 hotBar->Holds(*slot);
                      });
    if (!held) return;
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld())) hub->SpawnGrenade(trajectoryPoints);
    // Sent only once the path and the hand have passed, so clients spawn just the throws the
    // server accepted.
    SendRpc(&InventorySync::RpcSpawnGrenade, trajectoryPoints);
    DeductionOfSlot(GrenadeName, 1);
}

// Path, rotation and hand are checked before the payment, so a throw refused by one of them costs
// no charge.
void InventorySync::CmdSpawnExplosive(const PointList& trajectoryPoints,
                                      const engine::Quat& _rotation, std::uint32_t tNetId) {
    const InventoryManager* inventory = inventoryManager.Get();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    if (!inventory || !hotBar || !ThrowPathFits(trajectoryPoints, SatchelArc)) return;
    const std::optional<engine::Quat> rotation = Normalised(_rotation);
    if (!rotation) return;
    // Only the charge in the hand is thrown, and only once it is paid for.
    const bool held = std::ranges::any_of(inventory->slots, [&](const auto& ref) {
        const InventorySlot* slot = ref.Get();
        return slot && slot->Item() && slot->Item()->id == SatchelChargeItemId &&
               hotBar->Holds(*slot);
    });
    // The hand is checked by item id but the payment goes by name, so SatchelChargeItemId and
    // SatchelChargeName must stand for the same item. The || skips the deduction when no charge is
    // held, and any result but 1 ends the throw.
    if (!held || DeductionOfSlot(SatchelChargeName, 1) != 1) return;
    // The resolved target goes to the server's hub alone; the RPC below leaves it out, and clients
    // spawn with NoTarget.
    const std::uint32_t target = ChargeTarget::Resolve(GetWorld(), trajectoryPoints, tNetId);
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld()))
        hub->SpawnExplosive(trajectoryPoints, *rotation, target);
    // Carries the normalised rotation, not the one received, so server and clients spawn with the
    // same value.
    SendRpc(&InventorySync::RpcSpawnExplosive, trajectoryPoints, *rotation);
}

// The path was already checked by the server and is not measured again; without a ThrowSpawns hub
// nothing spawns here.
void InventorySync::RpcSpawnGrenade(const PointList& trajectoryPoints) {
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld())) hub->SpawnGrenade(trajectoryPoints);
}

void InventorySync::RpcSpawnExplosive(const PointList& trajectoryPoints,
                                      const engine::Quat& _rotation) {
    if (ThrowSpawns* hub = ThrowSpawns::Of(GetWorld()))
        hub->SpawnExplosive(trajectoryPoints, _rotation, ChargeTarget::NoTarget);
}

}  // namespace game
