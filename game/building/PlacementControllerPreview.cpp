// The phone's side of deployable placement: the preview that follows the aim and the place
// button.
#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingBlock.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/PlacementController.hpp"
#include "game/building/ScreenAim.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

// Null stands both for no preview and for an object without a BuildingBlock, so a non-null result
// also tells callers that the preview itself exists.
BuildingBlock* PreviewOf(engine::GameObject* preview) {
    return preview ? preview->GetComponent<BuildingBlock>() : nullptr;
}

// A ladder stands against the wall it is aimed at: it looks along the wall with the wall's
// normal as its up, then it is pitched upright, keeping that yaw and roll.
engine::Quat LadderRotation(const engine::Vec3& normal) {
    // The cross product with world up is level and perpendicular to the normal, so it runs along
    // the wall. For a normal of (0, 0, 1) it is (-1, 0, 0), a yaw of -90 degrees.
    engine::Vec3 along = glm::cross(normal, engine::Vec3(0, 1, 0));
    // A floor or ceiling normal is parallel to world up and gives a zero vector, which has no yaw;
    // crossing with the z axis gives a usable direction instead.
    if (glm::dot(along, along) < 1e-8f) along = glm::cross(normal, engine::Vec3(0, 0, 1));
    const float yaw = ScreenAim::YawOf(along);
    // Undoing the yaw leaves the normal in the plane across the forward axis, where its angle from
    // up is the roll. In the example above it becomes (1, 0, 0), so the roll is atan2(-1, 0), or
    // -90 degrees.
    const engine::Vec3 up = glm::inverse(engine::EulerDegrees(0, yaw, 0)) * normal;
    return engine::EulerDegrees(90, yaw, glm::degrees(std::atan2(-up.x, up.y)));
}

}  // namespace

void PlacementController::Configure(const engine::FieldReader& fields) {
    fields.Read("PlaceBtn", placeBtnPath);
    fields.Read("HitBtn", hitBtnPath);
}

void PlacementController::OnEnable() {
    if (!IsClient() || !IsOwned()) return;
    // The HUD is made when the owner takes the character over, after this woke.
    if (!placeBound) {
        // Binding is tried on each enable until the place button is found; placeBound then keeps a
        // later enable from adding a second click handler.
        ui::Bind(GetGameObject(), placeBtnPath, PlaceBtn);
        ui::Bind(GetGameObject(), hitBtnPath, HitBtn);
        placeBound = PlaceBtn.Get() != nullptr;
        if (placeBound)
            ui::OnClick(PlaceBtn.Get(), [me = engine::Ref<PlacementController>(this)] {
                if (PlacementController* placement = me.Get())
                    placement->CheckInstallabilityObject();
            });
    }
    if (auto* blocks = GetGameObject().GetComponent<BuildingSystem>()) blocks->SetEnabled(false);
    ShowButtons(true);
    if (QuickslotInventory* hotBar = quickslotInventory.Get())
        hotBar->ShowOnly(hotBar->ModelIndex(QuickslotInventory::BuildingPlanName));
}

// Drops the preview and any pending test whichever copy this is; only the owner's phone, which
// changed the buttons and the hand in OnEnable, goes on to put those back.
void PlacementController::OnDisable() {
    currentRayPosition = engine::Vec3(0);
    DoorOnPosition = false;
    StopRoutine(checkPlacementCoroutine);
    checkPlacementCoroutine = {};
    if (engine::GameObject* preview = objectToPlace.Get()) GetWorld().Destroy(preview);
    objectToPlace = nullptr;
    if (!IsClient() || !IsOwned()) return;
    ShowButtons(false);
    if (QuickslotInventory* hotBar = quickslotInventory.Get()) hotBar->CheckItemInHand();
}

void PlacementController::ShowButtons(bool placing) {
    if (engine::GameObject* place = PlaceBtn.Get()) place->SetActive(placing);
    if (engine::GameObject* hit = HitBtn.Get()) hit->SetActive(!placing);
}

void PlacementController::ChangePlacingObject() {
    if (objectToPlaceTemplate.empty()) return;
    if (engine::GameObject* old = objectToPlace.Get()) GetWorld().Destroy(old);
    objectToPlace = engine::Assets::Of(GetWorld())
                        .Instantiate(objectToPlaceTemplate, GetTransform().Position(),
                                     GetTransform().Rotation());
}

void PlacementController::Update() {
    if (IsClient() && IsOwned()) MovePreview();
}

void PlacementController::Float(const engine::Vec3& at, float yaw) {
    engine::GameObject* preview = objectToPlace.Get();
    BuildingBlock* block = PreviewOf(preview);
    if (!block) return;
    preview->GetTransform().SetPosition(at);
    preview->GetTransform().SetRotation(engine::EulerDegrees(0, yaw, 0));
    // CheckInstallabilityObject refuses while this is false, so pressing the place button does
    // nothing for a floating preview.
    block->canPlace = false;
    block->UpdateMaterials();
}

// MovePreview can call this every frame, but a waiting test is left to finish rather than
// restarted, so tests still run while the aim moves: one per 0.07 s, some fourteen a second at
// most.
void PlacementController::StartTest() {
    if (!IsRoutineRunning(checkPlacementCoroutine))
        checkPlacementCoroutine = StartRoutine(TestLater());
}

engine::Routine PlacementController::TestLater() {
    co_await engine::WaitSeconds{TestDelaySeconds};
    // The preview is looked up after the wait because it may have been replaced or destroyed
    // meanwhile; a door that has left its frame point by then is not tested either.
    BuildingBlock* block = PreviewOf(objectToPlace.Get());
    if (block && (!block->isDoor || DoorOnPosition)) block->CheckCanPlace();
}

void PlacementController::MovePreview() {
    engine::World& world = GetWorld();
    const std::optional<ScreenAim> aim = ScreenAim::Of(world);
    if (!aim) return;
    const engine::Ray& ray = aim->ray;
    const float yaw = aim->yaw;
    const auto hit = engine::PhysicsWorld::Of(world).Raycast(
        ray.origin, ray.direction, ReachDistance, terrainLayers, engine::TriggerQuery::Ignore);
    if (!hit) return Float(ray.origin + ray.direction * FloatDistance, yaw);
    currentRayPosition = hit->point;
    engine::GameObject* target = hit->collider ? &hit->collider->GetGameObject() : hit->object;
    targetObjectForConnection = target;
    // A missing preview is made only once the ray hits something; until then Float finds none and
    // does nothing.
    if (!objectToPlace.Get()) ChangePlacingObject();
    engine::GameObject* preview = objectToPlace.Get();
    BuildingBlock* block = PreviewOf(preview);
    if (!block) return;
    const BuildingInspection* inspection = buildingInspection.Get();
    const bool enemy = inspection && inspection->enemyArea;
    if (block->isDoor) {
        const BlockInfo* frame = target ? target->GetComponentInParent<BlockInfo>() : nullptr;
        const engine::GameObject* nearest = nullptr;
        // A frame in an enemy area counts as no frame; otherwise the connection point closest to
        // the hit wins, and empty references are skipped.
        if (frame && !enemy && frame->GetGameObject().Layer() == engine::Layers::DoorFrame &&
            frame->GetGameObject().CompareTag("DoorFrame"))
            for (const auto& ref : frame->doorConnectionPoints)
                if (const engine::GameObject* point = ref.Get();
                    point &&
                    (!nearest || glm::distance(point->GetTransform().Position(), hit->point) <
                                     glm::distance(nearest->GetTransform().Position(), hit->point)))
                    nearest = point;
        // Set before Float or StartTest, since TestLater reads it to decide whether the door may
        // still be tested.
        DoorOnPosition = nearest != nullptr;
        if (!nearest) return Float(ray.origin + ray.direction * DoorFloatDistance, yaw);
        preview->GetTransform().SetPosition(nearest->GetTransform().Position());
        preview->GetTransform().SetRotation(nearest->GetTransform().Rotation());
        return StartTest();
    }
    preview->GetTransform().SetPosition(hit->point);
    preview->GetTransform().SetRotation(engine::EulerDegrees(0, yaw, 0));
    // Ladders leave before the enemy-area check below, which matches PlaceObject letting them into
    // such an area.
    if (block->isLadder) {
        preview->GetTransform().SetRotation(LadderRotation(hit->normal));
        return StartTest();
    }
    if (!enemy) return StartTest();
    Float(ray.origin + ray.direction * FloatDistance, yaw);
}

void PlacementController::CheckInstallabilityObject() {
    engine::GameObject* preview = objectToPlace.Get();
    const BuildingBlock* block = PreviewOf(preview);
    if (!block || !block->canPlace) return;
    const engine::GameObject* support = targetObjectForConnection.Get();
    // The ray may hit a child part, so the identity is sought up through its parents.
    const MyNetworkIdentity* identity =
        support ? support->GetComponentInParent<MyNetworkIdentity>() : nullptr;
    PlaceObject(preview->Name(), preview->GetTransform().Position(),
                preview->GetTransform().Rotation(), identity ? identity->netId : 1,
                block->isLadder);
}

}  // namespace game
