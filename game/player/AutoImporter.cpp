/*
 * Ties a gun model and an aim rig's weight to the enabling and disabling of a component. Enabling
 * finds the controller among the parents, makes the model if none is held, then raises the weight;
 * disabling reverses model and weight. Both go through Rig to reach the weight.
 */
#include "game/player/AutoImporter.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "game/player/GunEffects.hpp"
#include "game/player/MCAdditionController.hpp"

namespace game {

void AutoImporter::Configure(const engine::FieldReader& fields) {
    fields.Read("template", modelTemplate);
    fields.Read("revolver", revolver);
    fields.Read("rifle", rifle);
    fields.Read("DBShotgun", DBShotgun);
}

// The flags are tested in order, so revolver wins if several are set. Null means no controller or
// no flag, and both callers test for it.
float* AutoImporter::Rig() const {
    MCAdditionController* addition = mCAdditionController.Get();
    if (!addition) return nullptr;
    if (revolver) return &addition->RevolverAimRig;
    if (rifle) return &addition->RifleAimRig;
    if (DBShotgun) return &addition->DBSAimRig;
    return nullptr;
}

void AutoImporter::OnEnable() {
    // The server shows no guns.
    if (GetWorld().GetRole() != engine::World::Role::Client) return;
    if (!mCAdditionController)
        mCAdditionController = GetGameObject().GetComponentInParent<MCAdditionController>();
    if (!isSpawned && !modelTemplate.empty()) {
        spawnedModel = engine::Assets::Of(GetWorld()).Instantiate(modelTemplate, &GetGameObject());
        // A failed instantiation leaves this false, so the next enabling tries again.
        isSpawned = spawnedModel.Get() != nullptr;
    }
    if (float* rig = Rig()) *rig = 1;
    const auto* effects = GetGameObject().GetComponent<GunEffects>();
    if (MCAdditionController* addition = mCAdditionController.Get(); addition && effects)
        addition->aimAnchor = effects->lockedCamRootForThis;
}

void AutoImporter::OnDisable() {
    if (engine::GameObject* model = spawnedModel.Get()) GetWorld().Destroy(model);
    spawnedModel = nullptr;
    isSpawned = false;
    if (float* rig = Rig()) *rig = 0;
}

}  // namespace game
