// The hammer's tools panel on the owner's phone: shown for the aimed block, or for turning a
// stairs preview; the pick-up button for the aimed deployable.
#include <optional>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Button.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingSystem.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/PickingUpObjectScript.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/building/UpgradeBuildingScript.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {
namespace {

// Each name is both the field read in Configure and the key of its entry in `paths`. BindHud asks
// for the same strings again, so a name changed here has to change there as well.
constexpr const char* kPieces[] = {
    "BuildingToolsPanel", "upgradeBtn", "rotateBtn",     "demolishBtn",
    "repairBtn",          "HitBtn",     "PickUpToolBtn", "upgradeBuildingScript"};

// Greys a button in or out while leaving it on screen; Show below takes it off the screen instead.
// Both skip an empty reference, so a button that did not bind is simply left out.
void Interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* target = button.Get()) target->interactable = on;
}

void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* target = button.Get()) target->GetGameObject().SetActive(on);
}

}  // namespace

void BuildingToolsScript::Configure(const engine::FieldReader& fields) {
    for (const char* name : kPieces) fields.Read(name, paths[name]);
}

// Called on every owner's Update, it tries again until the panel is found, then runs no more.
// Awake has to come first, because the references it fills are handed on at the end.
void BuildingToolsScript::BindHud() {
    if (hudBound) return;
    engine::GameObject& self = GetGameObject();
    ui::Bind(self, paths["BuildingToolsPanel"], BuildingToolsPanel);
    ui::Bind(self, paths["HitBtn"], HitBtn);
    ui::Bind(self, paths["PickUpToolBtn"], PickUpToolBtn);
    ui::Bind(self, paths["upgradeBtn"], upgradeBtn);
    ui::Bind(self, paths["rotateBtn"], rotateBtn);
    ui::Bind(self, paths["demolishBtn"], demolishBtn);
    ui::Bind(self, paths["repairBtn"], repairBtn);
    ui::Bind(self, paths["upgradeBuildingScript"], upgradeBuildingScript);
    // The panel alone decides whether binding succeeded. Leaving here before the listeners are
    // added matters: a failed try is repeated next frame, and each repeat would otherwise add
    // another listener to a button, so one click would act several times.
    hudBound = BuildingToolsPanel.Get() != nullptr;
    if (!hudBound) return;
    // The listeners keep a reference and look the component up at each click, so a click that
    // finds it gone does nothing.
    const engine::Ref<BuildingToolsScript> me(this);
    const auto on = [&](const engine::Ref<engine::Button>& button,
                        void (BuildingToolsScript::*act)()) {
        if (engine::Button* target = button.Get())
            target->onClick.AddListener([me, act] {
                if (BuildingToolsScript* tools = me.Get()) (tools->*act)();
            });
    };
    on(upgradeBtn, &BuildingToolsScript::UpgradeObject);
    on(rotateBtn, &BuildingToolsScript::RotateObject);
    on(demolishBtn, &BuildingToolsScript::DemolishObject);
    on(repairBtn, &BuildingToolsScript::RepairObject);
    if (engine::GameObject* pickUp = PickUpToolBtn.Get())
        if (auto* hold = pickUp->GetComponent<PickingUpObjectScript>()) {
            hold->buildingToolsScript = this;
            hold->showTargetHealth = showTargetHealth;
        }
    if (UpgradeBuildingScript* panel = upgradeBuildingScript.Get()) {
        panel->buildingToolsScript = this;
        panel->inventoryManager = inventoryManager;
    }
}

// Works on the target ShowTargetHealth holds, not on the ray cast in UpdatePanel, and needs the
// BlockInfo on that very object. It only opens the upgrade panel; the request to the server goes
// out through RequestUpgrade.
void BuildingToolsScript::UpgradeObject() {
    const ShowTargetHealth* aim = showTargetHealth.Get();
    engine::GameObject* target = aim ? aim->currentTargetObject.Get() : nullptr;
    BlockInfo* block = target ? target->GetComponent<BlockInfo>() : nullptr;
    if (UpgradeBuildingScript* panel = upgradeBuildingScript.Get(); panel && block)
        panel->OpenUpgradeBuildingPanel(*block);
}

void BuildingToolsScript::RepairObject() {
    GetWorld().GetLog().Info("In developing");
}

void BuildingToolsScript::Update() {
    if (!IsClient() || !IsOwned()) return;
    BindHud();
    UpdatePanel();
}

// The pick-up and hit buttons exclude each other: showing one hides the other.
void BuildingToolsScript::ShowPickUp(bool on) {
    ui::Show(PickUpToolBtn, on);
    ui::Show(HitBtn, !on);
}

// A preview on the scene takes precedence over the aimed object; the aim is looked at only when
// there is no preview and the animator's flag is set.
void BuildingToolsScript::UpdatePanel() {
    const BuildingSystem* blocks = buildingSystem.Get();
    if (const engine::GameObject* preview =
            blocks ? blocks->_buildingBlockOnScene.Get() : nullptr) {
        Interactable(demolishBtn, false);
        const bool stairs = preview->CompareTag("Stairs");
        // A turn lasts only as long as a stairs preview is out. After a turn to 90, changing to
        // another preview, or to none, puts it back to 0, so the next stairs start unturned.
        if (!stairs) targetYRotation = 0;
        ui::Show(BuildingToolsPanel, stairs);
        Show(upgradeBtn, !stairs);
        Show(rotateBtn, stairs);
        return;
    }
    targetYRotation = 0;
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    const engine::Animator* animator = anim.Get();
    // With the flag off, the method leaves before touching the panel and buttons, which keep the
    // state they had.
    if (!animator || !animator->GetBool("BHamInHand")) return;
    Interactable(demolishBtn, true);
    engine::World& world = GetWorld();
    const engine::Camera* camera = engine::Camera::Main(world);
    const BuildingInspection* inspection = GetGameObject().GetComponent<BuildingInspection>();
    std::optional<engine::RaycastHit> hit;
    // In an enemy's area no ray is cast, so `hit` stays empty and the code below treats it like
    // aiming at nothing: panel and pick-up button hidden, hit button shown.
    if (camera && !(inspection && inspection->enemyArea)) {
        const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
        const engine::Ray ray =
            camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2));
        hit = engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, ReachDistance,
                                                      targetLayers, engine::TriggerQuery::Ignore);
    }
    engine::GameObject* target = hit && hit->collider ? &hit->collider->GetGameObject() : nullptr;
    if (!target) {
        ui::Show(BuildingToolsPanel, false);
        return ShowPickUp(false);
    }
    // The ObjectInfo lookup further down searches the target alone, not its parents, so for this
    // tag the target has to be moved up to the parent first.
    if (target->CompareTag("DoorIn") && target->GetTransform().Parent())
        target = target->GetTransform().Parent();
    if (const BlockInfo* block = target->GetComponentInParent<BlockInfo>()) {
        ui::Show(BuildingToolsPanel, true);
        Show(rotateBtn, false);
        Show(upgradeBtn, true);
        // Levels 1 and 2 have a next step, the same two CmdUpgradeBlock accepts. At level 3 the
        // button stays visible but greyed.
        Interactable(upgradeBtn, block->buildingLevel == 1 || block->buildingLevel == 2);
    } else {
        ui::Show(BuildingToolsPanel, false);
    }
    const ObjectInfo* record = target->GetComponent<ObjectInfo>();
    if (!record) return ShowPickUp(false);
    const engine::GameObject* lock = record->codeLockModel.Get();
    // Where there is a lock model, its active state alone picks the button; otherwise
    // `canBePickedUp` does. This only chooses what is shown, and CmdTryPickingUpObject judges the
    // request again on the server.
    ShowPickUp(lock ? !lock->ActiveSelf() : record->canBePickedUp);
}

}  // namespace game
