// The target panel on the owner's phone: what the crosshair rests on and the server's answers.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/building/UIParts.hpp"
#include "game/core/LootBoxHealth.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/UiBinding.hpp"
#include "game/world/nodes/ResourceBush.hpp"
#include "game/world/nodes/ResourceHealth.hpp"

namespace game {
namespace {

// Whatever carries none of these five tags is no building block to the panel. IsBlock on the
// server keeps the same list, so a new tag has to go into both, or one side asks about an object
// the other does not treat as a block.
bool IsBlockTag(const engine::GameObject& object) {
    for (const char* tag : {"Base", "Wall", "DoorFrame", "Ceiling", "Stairs"})
        if (object.CompareTag(tag)) return true;
    return false;
}

// Layer and component are both required. TargetSendBlockInfo relies on this test before it reads
// the ObjectInfo.
bool IsDeployable(const engine::GameObject& object) {
    return object.Layer() == engine::Layers::PlacementObject && object.GetComponent<ObjectInfo>();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get()) label->text = value;
}

void ShowPart(engine::Component* part, bool on) {
    if (part) part->GetGameObject().SetActive(on);
}

}  // namespace

// Gives 0 for an object without a MyNetworkIdentity, and AimedNetId passes that 0 on to mean that
// there is nothing to send.
std::uint32_t ShowTargetHealth::StreamedId(const engine::GameObject& object) {
    const auto* identity = object.GetComponent<MyNetworkIdentity>();
    return identity ? identity->netId : 0;
}

// Searches upwards through the parents, because the ray may hit a collider on a body part while
// the identity sits higher on the character. The result is 0 when no parent has one.
std::uint32_t ShowTargetHealth::CharacterId(const engine::GameObject& part) {
    const auto* identity = part.GetComponentInParent<engine::NetworkIdentity>();
    return identity ? identity->NetId() : 0;
}

// Casts a ray from the middle of the screen and stores what it hits in currentTargetObject, which
// the server's answers and the buttons read later. It ends in one of three ways: a menu is open,
// nothing was hit, or ShowAimed takes over.
void ShowTargetHealth::Aim() {
    engine::World& world = GetWorld();
    const InventoryManager* inventory = inventoryManager.Get();
    const CraftManager* craft = craftManager.Get();
    // With a menu open the method returns before the ray, so currentTargetObject keeps the value
    // of the last pass.
    if ((inventory && inventory->isOpened) || (craft && craft->isOpened)) {
        ui::Show(targetHealthPanel, false);
        ui::Show(DoorPanel, false);
        return;
    }
    // Hidden on each pass that gets here; ShowAimed turns it on again in the same pass if the ray
    // rests on a player.
    ui::Show(InviteToTeamBtn, false);
    engine::Camera* camera = mainCamera.Get();
    if (!camera || !camera->GetGameObject().ActiveInHierarchy())
        camera = engine::Camera::Main(world);
    std::optional<engine::RaycastHit> hit;
    if (camera) {
        const engine::Screen& screen = engine::Presentation::Of(world).GetScreen();
        const engine::Ray ray =
            camera->ScreenPointToRay(engine::Vec2(screen.Width() / 2, screen.Height() / 2));
        startPoint = ray.origin;
        direction = ray.direction;
        // The client's limit is ReachDistance from the camera. The server measures again from the
        // character and grants ReachSlack on top.
        hit = engine::PhysicsWorld::Of(world).Raycast(ray.origin, ray.direction, ReachDistance,
                                                      allTargetLayerMask,
                                                      engine::TriggerQuery::Ignore);
    }
    // Clearing the target also settles answers still on their way: TargetSendBlockInfo and
    // TargetSendDoorInfo find no target and hide their panels.
    if (!hit || !hit->collider) {
        currentTargetObject = nullptr;
        targetName.clear();
        ui::Show(targetHealthPanel, false);
        ui::Show(targetGetherPanel, false);
        ui::Show(DoorPanel, false);
        return;
    }
    engine::GameObject* target = &hit->collider->GetGameObject();
    // A hit on the inner part of a door counts as a hit on its parent, one level up, so that the
    // tests, the id and the answers below concern that object.
    if (target->CompareTag("DoorIn") && target->GetTransform().Parent())
        target = target->GetTransform().Parent();
    // Must be set before ShowAimed sends a command. The answers carry no object id and are read
    // against this reference.
    currentTargetObject = target;
    ShowAimed(*target);
}

// Bushes and resource nodes are drawn at once from their local components. Players, blocks,
// deployables and loot boxes only send a request here, and the Target methods fill the panel when
// the answer comes. The first matching branch wins, so the order of the tests matters.
void ShowTargetHealth::ShowAimed(engine::GameObject& target) {
    // Over a deployable the door panel is left as it is until the answer arrives; hiding it here
    // would make it blink with each request.
    if (!IsDeployable(target)) ui::Show(DoorPanel, false);
    const bool bush = target.Layer() == engine::Layers::Bush;
    if (!bush) ui::Show(targetGetherPanel, false);
    if (bush) {
        ui::Show(targetHealthPanel, false);
        engine::GameObject* panel = targetGetherPanel.Get();
        const auto* parts = panel ? panel->GetComponent<UIParts>() : nullptr;
        const auto* resource = target.GetComponent<ResourceBush>();
        if (parts && resource) SetText(parts->targetObjNameText, resource->resourceName);
        ui::Show(targetGetherPanel, true);
    } else if (target.Layer() == engine::Layers::Player) {
        // Kept apart from currentTargetObject because InviteButtonClick reads this one.
        lastPlayerOnScreen = &target;
        ui::Show(InviteToTeamBtn, true);
        SendCommand(&ShowTargetHealth::CmdRequestToTakePlayerNickName, CharacterId(target));
    } else if (IsBlockTag(target) || IsDeployable(target)) {
        SendCommand(&ShowTargetHealth::CmdTakeBlockInfo, StreamedId(target));
    } else if (const auto* node = target.GetComponent<ResourceHealth>()) {
        ShowStable(false);
        // A start value of zero or less gives an empty bar instead of a division by zero.
        ShowHealth(node->name, node->startHealth > 0 ? node->health / node->startHealth : 0);
        ui::Show(targetHealthPanel, node->health > 0);
    } else if (target.Layer() == engine::Layers::BoxWithLoot) {
        SendCommand(&ShowTargetHealth::CmdTakeBlockInfo, StreamedId(target));
    }
}

void ShowTargetHealth::ShowHealth(const std::string& name, float fraction) {
    targetName = name;
    UIParts* parts = healthPanelUIParts.Get();
    if (!parts) return;
    SetText(parts->targetText, name);
    if (engine::Image* bar = parts->targetFillAmount.Get()) bar->fillAmount = fraction;
}

// Hiding leaves the old text in place and ignores the number. ShowStable(true, 75) writes "STABLE
// 75%" and shows the label.
void ShowTargetHealth::ShowStable(bool shown, int stable) {
    UIParts* parts = healthPanelUIParts.Get();
    engine::Text* text = parts ? parts->targetStableText.Get() : nullptr;
    if (!text) return;
    if (shown) text->text = "STABLE " + std::to_string(stable) + "%";
    ShowPart(text, shown);
}

// Only two numbers arrive. The name and the full health come from the client's own copy of the
// aimed object, whose kind picks the branch below.
void ShowTargetHealth::TargetSendBlockInfo(std::int32_t blockHp, std::int32_t targetStable) {
    engine::GameObject* target = currentTargetObject.Get();
    // No health left, or an aim that has moved off into nothing, closes both panels.
    if (blockHp <= 0 || !target) {
        ui::Show(targetHealthPanel, false);
        ui::Show(DoorPanel, false);
        return;
    }
    // The server sends -1 for deployables and loot boxes, which have no stability to show.
    if (targetStable == -1) ShowStable(false);
    // The casts keep the fraction: 150 of 200 gives 0.75, where integer division would give 0.
    const auto fraction = [blockHp](std::int32_t start) {
        return start > 0 ? static_cast<float>(blockHp) / static_cast<float>(start) : 0.f;
    };
    if (const auto* block = target->GetComponent<BlockInfo>()) {
        ShowHealth(block->Definition().buildingName, fraction(block->startBuildingHealth));
        ShowStable(true, targetStable);
        ui::Show(targetHealthPanel, true);
    } else if (const auto* object =
                   IsDeployable(*target) ? target->GetComponent<ObjectInfo>() : nullptr) {
        // For a door the server sends TargetSendDoorInfo right after this answer, and that call
        // opens the panel again. In the reverse order this line would hide the door's buttons.
        ui::Show(DoorPanel, false);
        ShowHealth(object->objectName, fraction(object->startObjectHealth));
        ui::Show(targetHealthPanel, true);
    } else if (const auto box = target->Layer() == engine::Layers::BoxWithLoot
                                    ? LootBoxHealth::ReadIn(GetWorld(), *target)
                                    : std::nullopt) {
        ui::Show(DoorPanel, false);
        ShowHealth(box->name, fraction(box->startHealth));
        ui::Show(targetHealthPanel, true);
    } else {
        ui::Show(targetHealthPanel, false);
        ui::Show(DoorPanel, false);
    }
}

// Shows one button for each right the server granted. With no right at all, or if the aim has left
// the door in the meantime, the whole panel is hidden.
void ShowTargetHealth::TargetSendDoorInfo(bool canAddLock, bool canOpen, bool canEnterPass,
                                          bool canRemoveLock) {
    engine::GameObject* target = currentTargetObject.Get();
    const auto* object = target ? target->GetComponent<ObjectInfo>() : nullptr;
    if (!object || !target->CompareTag("Door") ||
        !(canAddLock || canOpen || canEnterPass || canRemoveLock)) {
        ui::Show(DoorPanel, false);
        return;
    }
    ui::Show(addCodeLockBtn, canAddLock);
    ui::Show(OpenBtn, canOpen);
    if (UIParts* parts = uIParts.Get(); parts && canOpen) {
        SetText(parts->targetObjNameText, object->objectName);
        const auto* door = target->GetComponent<DoorInfo>();
        const engine::Animator* swing = door ? door->animator.Get() : nullptr;
        // The answer does not say whether the door is open, so the label follows the local
        // animator. A door without one reads as closed.
        parts->SetDoorButtonLabel(swing && swing->GetBool(IsOpened) ? "Close Door" : "Open Door");
    }
    ui::Show(EnterCodeBtn, canEnterPass);
    // The hammer test here only decides whether the button is visible; CmdTryToRemoveCodeLock
    // makes its own check of the held model.
    ui::Show(RemoveCodeBtn, canRemoveLock && HammerInHand());
    ui::Show(DoorPanel, true);
}

// The animator is asked for the flag only once it has a controller; without one the answer is
// false.
bool ShowTargetHealth::HammerInHand() const {
    const auto* anim = GetGameObject().GetComponent<engine::Animator>();
    return anim && anim->Controller() && anim->GetBool("BHamInHand");
}

// The request for a player returns a name and no health, hence the empty bar and the hidden
// stability label.
void ShowTargetHealth::TargetRequestToTakePlayerNickName(const std::string& nickName) {
    ShowHealth(nickName, 0);
    ShowStable(false);
    ui::Show(targetHealthPanel, true);
}

}  // namespace game
