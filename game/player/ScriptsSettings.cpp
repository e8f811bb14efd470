/*
 * Prepares a character in stages: Configure reads the canvas path, Awake resolves it, and Start
 * does the server's part. EnableBasicScripts is separate and runs only when called, since the
 * gameplay components must wait for the end of loading.
 */
#include "game/player/ScriptsSettings.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BuildPanelScript.hpp"
#include "game/building/BuildingInspection.hpp"
#include "game/building/BuildingToolsScript.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/containers/CabinetOpener.hpp"
#include "game/containers/GraveOpener.hpp"
#include "game/containers/MainOpener.hpp"
#include "game/containers/StorageOpener.hpp"
#include "game/items/inventory/CraftManager.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ItemInHandSync.hpp"
#include "game/items/inventory/ItemPickupManager.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/FarmingSync.hpp"

namespace game {

void ScriptsSettings::Configure(const engine::FieldReader& fields) {
    fields.Read("canvas", canvasPath);
}

void ScriptsSettings::Awake() {
    // With no path given, the canvas reference stays empty.
    if (!canvasPath.empty()) canvas = GetGameObject().FindChild(canvasPath);
}

void ScriptsSettings::Start() {
    // Everything below is for the server; a pure client leaves here with its components as
    // authored.
    if (!GetWorld().ServerActive()) return;
    engine::GameObject& body = GetGameObject();
    // The server keeps the inventory.
    if (auto* inventory = body.GetComponent<InventoryManager>()) inventory->SetEnabled(true);
    // Body parts are hit on the attacker's phone; no server ray may find one.
    if (auto* controller = body.GetComponent<MobileCharacterController>())
        for (const engine::Ref<HitBox>& box : controller->hitBoxes)
            if (HitBox* hitBox = box.Get())
                for (auto* collider : hitBox->GetGameObject().GetComponents<engine::Collider>())
                    GetWorld().Destroy(collider);
    // The body parts' colliders are gone, so this capsule is switched on to stand for the
    // character in the server's physics.
    if (auto* capsule = body.GetComponent<engine::CharacterController>()) capsule->SetEnabled(true);
}

// Looks only on the character's own object, not its children. The template is defined in this
// source file, so it can be used only from here.
template <class T>
void ScriptsSettings::SwitchOn() {
    if (T* component = GetGameObject().GetComponent<T>()) component->SetEnabled(true);
}

void ScriptsSettings::EnableBasicScripts() {
    // In this order; a component the character does not carry is skipped.
    SwitchOn<ItemPickupManager>();
    SwitchOn<CabinetOpener>();
    SwitchOn<StorageOpener>();
    SwitchOn<BuildPanelScript>();
    SwitchOn<BuildingInspection>();
    SwitchOn<BuildingToolsScript>();
    SwitchOn<GraveOpener>();
    SwitchOn<ShowTargetHealth>();
    SwitchOn<InventorySync>();
    SwitchOn<ItemInHandSync>();
    SwitchOn<FarmingSync>();
    // The server has this one on since Start; on the owner's phone it is switched on here, after
    // the components that precede it in the list.
    SwitchOn<InventoryManager>();
    SwitchOn<CraftManager>();
    SwitchOn<MainOpener>();
    SwitchOn<Indicators>();
}

}  // namespace game
