#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BuildingInspection;
class InventoryManager;
class InventorySlot;
class QuickslotInventory;

// Deployable placement. The phone asks with the chosen preview's pose and the support it aims
// at; the server checks the pose, the hot-bar item, the area and the support, makes the
// deployable and only then takes the item.
class PlacementController : public engine::NetworkBehaviour {
public:
    static constexpr float ReachDistance = 12;
    static constexpr float ReachSlack = 4;        // camera offset and the trailing server copy
    static constexpr float SupportGap = 0.5f;     // how far a block support may be from the pose
    static constexpr float GroundGap = 0.5f;      // how far the ground may be from the pose
    static constexpr float DoorPointGap = 0.25f;  // how far a door may be from its frame's point
    static constexpr std::string_view PreviewPrefix = "Preview_";
    static constexpr std::string_view CabinetName = "Cabinet";

    PlacementController();

    // Phone: refuses in an enemy's area (ladders excepted) and a second cabinet in its own
    // area, else asks; the server empties the slot once the deployable stands.
    void PlaceObject(const std::string& objName, const engine::Vec3& position,
                     const engine::Quat& rotation, std::uint32_t _netId, bool ladder);

    void CmdPlacementObject(const std::string& objName, const engine::Vec3& objPos,
                            const engine::Quat& newRotation, std::uint32_t _netId);

    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<BuildingInspection> buildingInspection;
    engine::Vec3 currentRayPosition{0};

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // Server: the hot-bar slot holding the placeable whose preview is `objName`'s.
    InventorySlot* HotBarSlotFor(const std::string& objName) const;
    // Server: the support named by `_netId` when it holds a deployable at `objPos`; null if not.
    engine::GameObject* Support(std::uint32_t _netId, const engine::Vec3& objPos,
                                bool groundAllowed, bool door) const;
};

}  // namespace game
