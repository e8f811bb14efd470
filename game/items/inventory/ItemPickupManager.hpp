#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace game {

class InventoryManager;
class Item;
class ItemButtonInfo;

// Picking up world items. On the owner's phone: the pick-up list of the world items touching
// the character's pick-up volume, one button each, and the request to take one. On the server:
// the request, checked against the server's own state.
class ItemPickupManager : public engine::NetworkBehaviour {
public:
    static constexpr double FullPanelSeconds = 2;
    // Allowance beyond the pick-up volume for the latency of the owner's pose, in world units.
    static constexpr float ReachTolerance = 1;

    ItemPickupManager();

    // Widgets (owner's phone): the list, its frame and the full-inventory panel.
    bool itemPickupPanelShown = false;
    bool mainItemPickupPanelShown = false;
    bool InventoryIsFullPunelShown = false;
    std::vector<engine::Ref<ItemButtonInfo>> itemButtons;
    engine::Ref<InventoryManager> add;

    // Phone: a world item touched or left the pick-up volume.
    void AddToPickUpList(engine::Collider& other);
    void RemoveFromPickUpList(engine::Collider& other);
    // Phone: a released button asks for as much of the item as the inventory seems to hold.
    void HandlePickUpItemButton(Item* itemObject, std::uint32_t itemNetId);
    void RemoveButton(ItemButtonInfo& button);

    // Server: moves what fits of a world item the sender streams and can reach into its
    // inventory, at most `targetAmount` units; the rest stays on the ground.
    void CmdAddPickedUpItem(std::uint32_t itemNetworkId, std::int32_t targetAmount);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine HideFullPanel();
    bool OnOwnersPhone() const;
    bool WithinReach(engine::GameObject& worldItem);
};

}  // namespace game
