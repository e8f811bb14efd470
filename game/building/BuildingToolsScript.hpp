#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Layers.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace game {

class BlockInfo;
class BuildingSystem;
class InventoryManager;
class InventorySync;
class QuickslotInventory;
class ShowTargetHealth;
class UpgradeBuildingScript;
struct UpgradeResource;

// The hammer: upgrades blocks to stone or metal, demolishes young own or ownerless blocks and
// picks deployables back up; the phone's tools panel turns stairs previews.
class BuildingToolsScript : public engine::NetworkBehaviour {
public:
    static constexpr float ReachDistance = 10;
    static constexpr float ReachSlack = 4;  // camera offset and the trailing server copy
    static constexpr float DemolishSeconds = 900;
    static constexpr float DemolishDamage = 9999;
    static constexpr std::string_view HammerModel = "BuildingHammer";

    BuildingToolsScript();
    // Authored fields: child paths of the HUD pieces "BuildingToolsPanel", "upgradeBtn",
    // "rotateBtn", "demolishBtn", "repairBtn", "HitBtn", "PickUpToolBtn" and of the upgrade
    // panel "upgradeBuildingScript".
    void Configure(const engine::FieldReader& fields) override;

    // Phone: the upgrade button: the upgrade panel for the aimed block.
    void UpgradeObject();
    // Phone: the repair button, not built yet.
    void RepairObject();

    // Phone: the rotate button, in 90 degree steps.
    void RotateObject();
    // Phone: asks to demolish the aimed block when the target panel names it.
    void DemolishObject();
    // Phone: asks the server to upgrade the block to `level` (2 stone, 3 metal).
    void RequestUpgrade(std::uint32_t blockNetId, std::int32_t level);
    // Phone: asks to pick up the deployable the hold started on.
    void PickingUpObject();

    void CmdUpgradeBlockToStaticLevel(std::uint32_t targetObjectNetId, std::int32_t targetLevel);
    void CmdUpgradeBlock(std::uint32_t targetObjectNetId);
    void TargetSendWarning();
    void CmdTryDemolishObject(std::uint32_t targetObjectNetId);
    void TargetSendDemolishWarning(const std::string& message);
    void CmdTryPickingUpObject(std::uint32_t targetObjectNetId);

    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<InventorySync> inventorySync;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<ShowTargetHealth> showTargetHealth;
    engine::Ref<engine::GameObject> targetObjectForPickingUp;
    float targetYRotation = 0;
    engine::Ref<engine::GameObject> BuildingToolsPanel, HitBtn, PickUpToolBtn;
    engine::Ref<engine::Button> upgradeBtn, rotateBtn, demolishBtn, repairBtn;
    engine::Layers::Mask targetLayers = engine::Layers::Bit(engine::Layers::Block) |
                                        engine::Layers::Bit(engine::Layers::DoorFrame) |
                                        engine::Layers::Bit(engine::Layers::PlacementObject);
    engine::Ref<BuildingSystem> buildingSystem;
    engine::Ref<UpgradeBuildingScript> upgradeBuildingScript;
    engine::Ref<engine::Animator> anim;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Phone: the HUD is made when the owner takes the character over, after this woke.
    void BindHud();
    // Phone: the tools panel for this frame: the stairs preview's rotation, or what the
    // hammer aims at.
    void UpdatePanel();
    void ShowPickUp(bool on);

    std::map<std::string, std::string, std::less<>> paths;
    bool hudBound = false;

    // Server: the networked object the hammer may act on, null when out of reach, going, or the
    // hammer is not held where the player stands in an enemy's area.
    engine::GameObject* Target(std::uint32_t netId) const;
    BlockInfo* TargetBlock(std::uint32_t netId) const;
    std::string Account() const;
    bool MayUpgrade(const BlockInfo& block) const;
    // Pays `cost` and rebuilds the block at `level` with its start health times `factor`.
    void Upgrade(BlockInfo& block, const UpgradeResource& cost, std::int32_t level, int factor);
};

}  // namespace game
