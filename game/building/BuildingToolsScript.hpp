#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BlockInfo;
class BuildingSystem;
class InventoryManager;
class InventorySync;
class QuickslotInventory;
class ShowTargetHealth;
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

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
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
