#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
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
    static constexpr float FloatDistance = 9;  // where a preview without a placeable aim floats
    static constexpr float DoorFloatDistance = 4;
    static constexpr double TestDelaySeconds = 0.07;

    PlacementController();
    // Authored fields: child paths of the HUD's "PlaceBtn" and "HitBtn".
    void Configure(const engine::FieldReader& fields) override;

    // Phone: refuses in an enemy's area (ladders excepted) and a second cabinet in its own
    // area, else asks; the server empties the slot once the deployable stands.
    void PlaceObject(const std::string& objName, const engine::Vec3& position,
                     const engine::Quat& rotation, std::uint32_t _netId, bool ladder);

    // Phone: the place button: asks for the shown preview when it may be placed, naming the
    // aimed support (1 for one without a network identity: the ground).
    void CheckInstallabilityObject();
    // Phone: a fresh preview of `objectToPlaceTemplate`.
    void ChangePlacingObject();

    void CmdPlacementObject(const std::string& objName, const engine::Vec3& objPos,
                            const engine::Quat& newRotation, std::uint32_t _netId);

    engine::Ref<InventoryManager> inventoryManager;
    engine::Ref<QuickslotInventory> quickslotInventory;
    engine::Ref<BuildingInspection> buildingInspection;
    engine::Vec3 currentRayPosition{0};
    engine::Layers::Mask terrainLayers = engine::Layers::Bit(engine::Layers::Terrain) |
                                         engine::Layers::Bit(engine::Layers::Block) |
                                         engine::Layers::Bit(engine::Layers::DoorFrame);
    std::string objectToPlaceTemplate;  // the chosen preview template
    engine::Ref<engine::GameObject> objectToPlace;
    engine::Ref<engine::GameObject> targetObjectForConnection;
    engine::Ref<engine::GameObject> PlaceBtn, HitBtn;
    bool DoorOnPosition = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Phone: the preview follows the aim; doors snap into frames, ladders stand against walls.
    void MovePreview();
    void Float(const engine::Vec3& at, float yaw);
    void StartTest();
    engine::Routine TestLater();
    void ShowButtons(bool placing);

    engine::RoutineHandle checkPlacementCoroutine;
    std::string placeBtnPath, hitBtnPath;
    bool placeBound = false;

    // Server: the hot-bar slot holding the placeable whose preview is `objName`'s.
    InventorySlot* HotBarSlotFor(const std::string& objName) const;
    // Server: the support named by `_netId` when it holds a deployable at `objPos`; null if not.
    engine::GameObject* Support(std::uint32_t _netId, const engine::Vec3& objPos,
                                bool groundAllowed, bool door) const;
};

}  // namespace game
