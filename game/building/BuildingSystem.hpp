#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/building/AreaRule.hpp"
#include "game/core/BlockPlacementSwitch.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BuildingInspection;
class BuildingToolsScript;
class QuickslotInventory;
class InventoryManager;
class InventorySync;
struct NamedTemplate;

// Block placement. The owner's phone refuses what it can tell is refused and asks; the server
// checks the pose, the area, the support and the wood again, tests a blueprint at the pose and
// spawns the block, taking the wood only then.
class BuildingSystem : public engine::NetworkBehaviour, public BlockPlacementSwitch {
public:
    static constexpr float ReachDistance = 12;
    // The camera stands above and behind the character, and the character's copy on the server
    // trails the phone's.
    static constexpr float ReachSlack = 4;
    static constexpr double TestSeconds = 0.1;
    static constexpr int MaxPending = 4;  // place requests of one player under test at once
    static constexpr std::string_view WoodName = "Wood";
    static constexpr std::string_view PreviewPrefix = "Preview_";
    static constexpr float FloatDistance = 9;  // where a preview without a placeable aim floats

    BuildingSystem();

    // 50 for a name with "half" or "Door", else 100.
    static int Cost(std::string_view blockName);

    // The connection layer a preview of that tag snaps to; -1 for none.
    static int ConnectionLayer(std::string_view previewTag);

    // Phone: asks for the block the preview shows, where it shows it.
    void PlaceBlock();
    // Phone: pays nothing itself; refuses in an enemy's area or when short of wood, else asks.
    void PlaceBlock(const std::string& blockName, const engine::Vec3& position, float yaw);
    // Phone: a preview exists and may be placed.
    bool CanPlace() const;
    // Phone: a fresh preview of `currentBuildingBlock`.
    void ChangeBuildingBlock();
    void SetBlockPlacementEnabled(bool on) override;

    void CmdRequestToPlaceBlock(const std::string& blockName, float posX, float posY, float posZ,
                                float rotationY);
    void TargetDeductionItemInfo(const std::string& warning);

    engine::Ref<InventorySync> inventorySync;
    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<BuildingInspection> buildingInspection;
    engine::Ref<BuildingToolsScript> buildingToolsScript;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Layers::Mask terrainLayers = engine::Layers::Bit(engine::Layers::Terrain) |
                                         engine::Layers::Bit(engine::Layers::Block) |
                                         engine::Layers::Bit(engine::Layers::DoorFrame);
    std::string currentBuildingBlock;  // the chosen preview template
    engine::Ref<engine::GameObject> _buildingBlockOnScene;
    engine::Ref<engine::GameObject> _blockConnection;
    int _connectionType = -1;
    engine::Vec3 currentRayPosition{0};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Request {
        const NamedTemplate* block = nullptr;
        const NamedTemplate* blueprint = nullptr;
        engine::Vec3 position{0};
        float yaw = 0;
    };
    engine::Routine PlaceWhenTested(Request request);
    // Why the server refuses the pose before any test; empty when it does not.
    std::string Refusal(const Request& request) const;
    // A foundation touches the ground; any other block sits at a live block's connection point.
    bool Supported(const std::string& previewTag, bool foundation, const engine::Vec3& pose,
                   const engine::Vec3& centre) const;
    int WoodHeld() const;
    // Phone: the preview follows the aim, snapped to a connection point when one is aimed at.
    void MovePreview();
    void Float(const engine::Vec3& origin, const engine::Vec3& direction, float yaw);
    void Refuse(const std::string& warning);

    int pending = 0;
};

}  // namespace game
