/*
 * Drives a server and its phones as players would: the helpers call what a button or key calls, or
 * fill the server's inventory, and then advance the cluster so that the answers have arrived when
 * they return. Network ids tie the parts together, since a server object and its copy on each
 * phone are separate objects. The usual order is to spawn, aim, then press or type, because the
 * panel's buttons act on the aimed object. Inventory counts and health are read from the server,
 * notices from the phone.
 */
#include "tests/doors/DoorCluster.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/present/render/Camera.hpp"
#include "game/building/CodeLockEntering.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/ScriptsSettings.hpp"

namespace game::test {

// Looks at the object's own flag only and takes an empty reference as hidden. For a button, ask
// about its enclosing panel too.
bool IsShown(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* object = panel.Get();
    return object && object->ActiveSelf();
}

// The phones stand at x = 0, -3, -6 and so on, facing objects placed at positive z. Camera and
// basic scripts are switched on per phone before the first run.
DoorCluster::DoorCluster(std::size_t phones, std::vector<ResourceNodeEntry> nodeRows)
    : nodes(phones, std::move(nodeRows), {}, true) {
    engine::MyTransformSync::SetGroundHeight(Server(), [](float, float) { return 0.f; });
    DoorInfo::LoadAnimator(Server(), FH_SOURCE_DIR "/data");
    for (std::size_t i = 0; i < phones; ++i) {
        // Side by side, out of each other's line of sight to what lies ahead.
        nodes.MoveBody(i, engine::Vec3(-3.f * static_cast<float>(i), 0, 0));
        Phone(i).CreateObject("HUDMessage").AddComponent<HUDMessage>();
        if (engine::GameObject* camera = Own(i).FindChild("PlayerCamera")) camera->SetActive(true);
        Own(i).GetComponent<ScriptsSettings>()->EnableBasicScripts();
    }
    Run(0.5);
}

std::uint32_t DoorCluster::Spawn(const std::string& key, const engine::Vec3& at,
                                 const std::string& owner) {
    engine::GameObject* object =
        engine::NetworkServer::Of(Server()).Spawn(key, at, engine::Identity(), {.hidden = true});
    // Set before the cluster runs, so the owner is in place by the time the phones stream the
    // object. Objects without this record ignore the owner.
    if (auto* record = object->GetComponent<ObjectInfo>()) record->ownerClientID = owner;
    Run(1);
    return object->GetComponent<engine::NetworkIdentity>()->NetId();
}

// Null once the object is destroyed, which callers use to tell whether a door is left.
engine::GameObject* DoorCluster::OnServer(std::uint32_t netId) {
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(Server()).Find(netId);
    return identity ? &identity->GetGameObject() : nullptr;
}

engine::GameObject* DoorCluster::CopyOn(std::size_t i, std::uint32_t netId) {
    for (MyNetworkIdentity* identity : Phone(i).FindObjectsOfType<MyNetworkIdentity>(true))
        if (identity->netId == netId) return &identity->GetGameObject();
    return nullptr;
}

// Moves the camera and not the body. The first collider that is no trigger gives the middle;
// without one the object's position serves. For a middle at z = 4 and the default distance the eye
// is at z = 1.5.
void DoorCluster::AimAt(std::size_t i, engine::GameObject& target, float distance) {
    engine::Vec3 middle = target.GetTransform().Position();
    for (engine::Collider* collider : target.GetComponentsInChildren<engine::Collider>(false))
        if (!collider->IsTrigger()) {
            middle = collider->GetBounds().center;
            break;
        }
    const engine::Vec3 eye = middle - engine::Vec3(0, 0, distance);
    engine::Camera* camera = Panel(i).mainCamera.Get();
    camera->GetTransform().SetPositionAndRotation(
        eye, glm::quatLookAtLH(engine::Vec3(0, 0, 1), engine::Vec3(0, 1, 0)));
    Run(0.3);
}

void DoorCluster::AimAtNothing(std::size_t i) {
    engine::Camera* camera = Panel(i).mainCamera.Get();
    // High up and looking straight up. The up vector has to be z here, as y would be parallel to
    // the view direction.
    camera->GetTransform().SetPositionAndRotation(
        engine::Vec3(0, 50, 0), glm::quatLookAtLH(engine::Vec3(0, 1, 0), engine::Vec3(0, 0, 1)));
    Run(0.3);
}

// Calls the method whether or not its button is visible.
void DoorCluster::Press(std::size_t i, void (ShowTargetHealth::*button)()) {
    (Panel(i).*button)();
    Run(0.3);
}

// Types all digits with no time between them; the keypad itself submits the completed code.
void DoorCluster::Keypad(std::size_t i, const std::vector<int>& digits) {
    auto* keypad = Panel(i).CodeLockPanel->GetComponent<CodeLockEntering>();
    for (int digit : digits) keypad->EnterCodeNumber(digit);
    Run(0.3);
}

// Sets the inventory rather than adding to it: every slot is cleared first, a hammer from
// HoldHammer included. The item name must have a definition if the amount is above 0.
void DoorCluster::Give(std::size_t i, const std::string& item, int amount) {
    InventoryManager& inventory = *ServerBody(i).GetComponent<InventoryManager>();
    for (const auto& slot : inventory.slots) slot->Clear();
    if (amount > 0) {
        const Inventory_Script* definition = FindItemDefinition(Server(), item);
        inventory.slots[6]->Fill(definition, amount, definition->startDurability, "", -1);
    }
    inventory.InventoryOneUpdate();
    Run(0.3);
}

// Sums over the slots, so an item split into several stacks counts in full.
int DoorCluster::Held(std::size_t i, const std::string& item) {
    int held = 0;
    for (const auto& slot : ServerBody(i).GetComponent<InventoryManager>()->slots)
        if (slot->Item() && slot->Item()->itemName == item) held += slot->amount;
    return held;
}

// The server's hand changes through the command a phone sends, with the index looked up by model
// name.
void DoorCluster::Hold(std::size_t i, const std::string& model) {
    const int index = ServerBody(i).GetComponent<QuickslotInventory>()->ModelIndex(model);
    nodes.SendRaw<ItemInHandSync>(i, "CmdSyncItemInHand", Args(std::int32_t{index}));
    Run(0.3);
}

// Overwrites the first slot and keeps the others, unlike Give. The item is in the slot before the
// hand command goes out.
void DoorCluster::HoldHammer(std::size_t i) {
    InventoryManager& inventory = *ServerBody(i).GetComponent<InventoryManager>();
    const Inventory_Script* hammer = FindItemDefinition(Server(), "Hammer");
    inventory.slots[0]->Fill(hammer, 1, hammer->startDurability, "", -1);
    inventory.InventoryOneUpdate();
    Run(0.3);
    Hold(i, "BuildingHammer");
}

float DoorCluster::Health(std::size_t i) {
    return ServerBody(i).GetComponent<ClientInfo>()->playerInfo->health;
}

// Needs the exact text. Notices stay findable until they leave the list or ClearNotices empties
// it.
bool DoorCluster::Shown(std::size_t i, const std::string& notice) {
    HUDMessage* hud = HUDMessage::Instance(Phone(i));
    return hud && std::any_of(hud->messages.begin(), hud->messages.end(),
                              [&](const auto& shown) { return shown.message == notice; });
}

void DoorCluster::ClearNotices(std::size_t i) {
    if (HUDMessage* hud = HUDMessage::Instance(Phone(i))) hud->messages.clear();
}

}  // namespace game::test
