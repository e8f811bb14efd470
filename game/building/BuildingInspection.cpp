/*
 * Keeps the owning client informed about whose land it is aiming at. `Update` picks a point and
 * sends it to the server, `AreaRule` judges it there, and the reply overwrites the three area
 * flags, which `BuildingSystem` reads before it shows or requests a block. The flags therefore
 * trail the aim by a round trip. The same component switches deployable placement to follow the
 * hot bar and plays the place effect.
 */
#include "game/building/BuildingInspection.hpp"

#include <cmath>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "game/building/AreaRule.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/PlacementController.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {

BuildingInspection::BuildingInspection() {
    // Asked every frame while building; only the latest point matters.
    RegisterCommand("CmdCheckBuildRules", &BuildingInspection::CmdCheckBuildRules,
                    engine::CallBudget::Query(AnswersPerSecond));
    RegisterTargetRpc("TargetSendBuildRulesResult",
                      &BuildingInspection::TargetSendBuildRulesResult);
}

void BuildingInspection::Configure(const engine::FieldReader& fields) {
    fields.Read("placeObjSound", placeObjSound);
    fields.Read("volume", volume);
    fields.Read("placeFX", placeFX);
}

void BuildingInspection::Awake() {
    buildingSystem = GetGameObject().GetComponent<BuildingSystem>();
    placementController = GetGameObject().GetComponent<PlacementController>();
    quickslotInventory = GetGameObject().GetComponent<QuickslotInventory>();
}

void BuildingInspection::FollowHotBar() {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    PlacementController* objects = placementController.Get();
    // Acts only when the hot bar's template changes. Without this test the preview would be
    // rebuilt every frame, and deployable placement would come straight back on after block
    // placement had switched it off.
    if (!hotBar || !objects || hotBar->objectToPlaceTemplate == hotBarTemplate) return;
    hotBarTemplate = hotBar->objectToPlaceTemplate;
    objects->objectToPlaceTemplate = hotBarTemplate;
    objects->SetEnabled(!hotBarTemplate.empty());
    if (objects->Enabled()) objects->ChangePlacingObject();
}

bool BuildingInspection::PointToJudge(engine::Vec3& point) const {
    const BuildingSystem* blocks = buildingSystem.Get();
    const PlacementController* objects = placementController.Get();
    if (blocks && blocks->Enabled())
        point = blocks->currentRayPosition;
    else if (objects && objects->Enabled())
        point = objects->currentRayPosition;
    else {
        // With neither placement mode on, only a held hammer asks, and it asks about the
        // character's own position.
        const engine::Animator* anim =
            GetGameObject().GetComponentInChildren<engine::Animator>(true);
        if (!anim || !anim->GetBool("BHamInHand")) return false;
        point = GetTransform().Position();
        return true;
    }
    // `BuildingSystem` zeroes its aimed point when disabled, so a point within 0.00001 of the
    // origin means that nothing has been aimed at yet.
    return glm::dot(point, point) >= 1e-10f;
}

void BuildingInspection::Update() {
    // Only a client's own character judges its aim; a server world never has one, so its copies
    // leave the frame phase for good.
    if (GetWorld().GetRole() == engine::World::Role::Server) {
        Component::Update();
        return;
    }
    if (!IsClient() || !IsOwned()) return;
    FollowHotBar();
    // With no point to judge nothing is sent, and the flags keep the last answer.
    if (engine::Vec3 point; PointToJudge(point))
        SendCommand(&BuildingInspection::CmdCheckBuildRules, point.x, point.y, point.z);
}

void BuildingInspection::PlayPlaceEffect(const engine::Vec3& position,
                                         const engine::Quat& rotation) const {
    engine::World& world = GetWorld();
    if (!placeFX.empty()) engine::Assets::Of(world).Instantiate(placeFX, position, rotation);
    if (!placeObjSound.empty())
        engine::Presentation::Of(world).GetAudio().PlayClipAtPoint(placeObjSound, position, volume);
}

void BuildingInspection::SetDeployablePlacementEnabled(bool on) {
    if (PlacementController* objects = placementController.Get()) objects->SetEnabled(on);
}

void BuildingInspection::CmdCheckBuildRules(float posX, float posY, float posZ) {
    const engine::Vec3 point(posX, posY, posZ);
    // Only aimed points: no scanning the map for bases.
    if (!engine::IsFinite(point) ||
        glm::distance(point, GetTransform().Position()) > ReachDistance + ReachSlack)
        return;
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    // The account comes from the server's own `ClientInfo`, so the command carries only a point.
    const AreaRule::Answer answer =
        AreaRule::Judge(GetWorld(), client ? client->PlayerId : "", point);
    // One answer is compared with three values, so at most one flag arrives true.
    SendTarget(&BuildingInspection::TargetSendBuildRulesResult, answer == AreaRule::Answer::Free,
               answer == AreaRule::Answer::Mine, answer == AreaRule::Answer::Enemy);
}

void BuildingInspection::TargetSendBuildRulesResult(bool terrFree, bool terrMy, bool terrEnemy) {
    freeArea = terrFree;
    myArea = terrMy;
    enemyArea = terrEnemy;
}

}  // namespace game
