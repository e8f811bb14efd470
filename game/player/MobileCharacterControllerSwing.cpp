// The swing on the owner's phone: punches, the impact frame's ray and what it reports.
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/Screen.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/ParticleSystem.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/MyNetworkIdentity.hpp"
#include "game/items/inventory/GatherResources.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/AutoDestroy.hpp"
#include "game/world/nodes/ResourceId.hpp"

namespace game {
namespace {

bool IsBlockTag(const engine::GameObject& object) {
    for (const char* tag : {"Base", "Wall", "DoorFrame", "Ceiling"})
        if (object.CompareTag(tag)) return true;
    return false;
}

bool IsNodeTag(const engine::GameObject& object) {
    for (const auto tag : GatherResources::NodeTags)
        if (object.CompareTag(tag)) return true;
    return false;
}

// The network id of the streamed object, found on it or its parents; 0 when none.
std::uint32_t StreamedId(const engine::GameObject& object) {
    const auto* identity = object.GetComponentInParent<MyNetworkIdentity>();
    return identity ? identity->netId : 0;
}

// The turn that points an effect's up axis, along which it emits, along `normal`.
engine::Quat Facing(const engine::Vec3& normal) {
    const float length = glm::length(normal);
    // A normal of almost no length has no direction, and dividing by it would give NaN, so the
    // effect stays unturned.
    if (!(length > 1e-6f)) return engine::Identity();
    const engine::Vec3 to = normal / length, up(0, 1, 0);
    const engine::Vec3 axis = glm::cross(up, to);
    const float sine = glm::length(axis);
    // When the normal runs along the up axis the cross product vanishes and gives no axis to turn
    // about. Straight up needs no turn; straight down gets a half turn about x.
    if (sine < 1e-6f)
        return glm::dot(up, to) > 0 ? engine::Identity()
                                    : glm::angleAxis(glm::pi<float>(), engine::Vec3(1, 0, 0));
    // Sine and cosine together give the angle over the whole half circle. For a normal of (1, 0,
    // 0) the axis is (0, 0, -1) and the angle 90 degrees, which carries up onto +x.
    return glm::angleAxis(std::atan2(sine, glm::dot(up, to)), axis / sine);
}

}  // namespace

void MobileCharacterController::RandomPunch() {
    if (!anim || punchAnimations.empty()) return;
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(punchAnimations.size()));
    anim->Play(punchAnimations[static_cast<std::size_t>(pick)]);
    // Set only once an animation has really started; OnEndPunchChecker clears it again.
    isPunching = true;
}

void MobileCharacterController::OnEndPunchChecker() {
    // Cleared before the check, so the flag stays false if RandomPunch finds nothing to play.
    // While the animator's "Punching" is still set, each punch's end starts the next, which makes
    // a held button a chain of punches.
    isPunching = false;
    if (AnimBool("Punching")) RandomPunch();
}

// Runs on the impact frame for the owner only: one ray from the middle of the screen finds the
// target, then the hit goes either to GatherFromNode or to DispatchHit.
void MobileCharacterController::HitGather() {
    if (!HasLocalAuthority() || !NetIdentity()) return;
    QuickslotInventory* hotBar = quickslotInventory.Get();
    engine::Camera* camera = mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr;
    if (!hotBar || !camera) return;
    const InventorySlot* slot = hotBar->currentSlot.Get();
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    // Throwables and long-range weapons report their hits by other ways, so a swing pose played
    // with them must not hit as well.
    if (item && (item->isThrowable || item->longRangeWeapon)) return;

    const engine::Screen& screen = engine::Presentation::Of(GetWorld()).GetScreen();
    const engine::Ray ray = camera->ScreenPointToRay(
        engine::Vec2(float(screen.Width() / 2), float(screen.Height() / 2)));
    const engine::GameObject* model = hotBar->itemInHand.Get();
    const bool fist = !model || model->Name() == QuickslotInventory::FistName;
    float damage = static_cast<float>(dmgByPunch);
    // A fist keeps range 0, so its ray is just RayExtra long, and it leaves currentItemRange as it
    // was. An item adds its own range to RayExtra.
    float range = 0;
    if (!fist && item) {
        damage = static_cast<float>(item->damage);
        range = currentItemRange = item->range;
    }
    // The nearest collider that answers: on the layer "Player" only hit boxes do.
    engine::GameObject* target = nullptr;
    engine::RaycastHit found;
    // The loop stops at the first hit it accepts, so it depends on the hits coming nearest first.
    // A character's collider without a HitBox is passed over, which lets the ray go on to the hit
    // boxes behind it.
    for (const engine::RaycastHit& hit :
         engine::PhysicsWorld::Of(GetWorld())
             .RaycastAll(ray.origin, ray.direction, range + RayExtra, allTargetLayerMask,
                         engine::TriggerQuery::Ignore)) {
        engine::GameObject& object = hit.collider->GetGameObject();
        if (object.Layer() == engine::Layers::Player && !object.GetComponent<HitBox>()) continue;
        target = &object;
        found = hit;
        break;
    }
    // A swing that meets nothing ends here: no effect, no wear on the tool and no command.
    if (!target) return;
    PlaceEffect(found.point, found.normal, false, false);
    // A node's hit wears the tool with the gathering command that follows.
    if (IsNodeTag(*target) && target->GetComponentInParent<ResourceId>())
        return GatherFromNode(*target, found.point, found.normal);
    // Fists have no durability to lose. For an item the wear is sent before the hit itself,
    // whatever kind of target DispatchHit then finds.
    if (!fist)
        SendCommand(&MobileCharacterController::CmdCheckDurability, hotBar->currentSlotIndex);
    DispatchHit(*target, damage);
}

// Sorts the hit by what was struck, and the order matters: characters and loot boxes come first
// because fists may hurt them too, while everything after the item test needs a selected item.
void MobileCharacterController::DispatchHit(engine::GameObject& target, float damage) {
    engine::Log& log = GetWorld().GetLog();
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const InventorySlot* slot = hotBar ? hotBar->currentSlot.Get() : nullptr;
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    if (target.Layer() == engine::Layers::Player) {
        // Used without a null test, because HitGather skips colliders on this layer that have no
        // HitBox. Any new caller must keep to that.
        const HitBox& box = *target.GetComponent<HitBox>();
        const auto* owner = target.GetComponentInParent<engine::NetworkIdentity>();
        float dealt = damage * box.coefficient;
        log.Info("First damage: " + std::to_string(dealt));
        dealt *= box.ArmorCoefficient;
        log.Info("After ArmorCoefficient damage: " + std::to_string(dealt));
        // Truncated once, after both coefficients. Damage 25 with a hit-box coefficient of 1.5 and
        // an armour coefficient of 0.5 goes 37.5, then 18.75, and is sent as 18.
        const int whole = static_cast<int>(dealt);
        // The marker and the number appear at once from the phone's own figure, without waiting
        // for the server, and even when the target has no owner to report.
        HitEffects(whole);
        if (owner)
            SendCommand(&MobileCharacterController::CmdIntermediary, whole, owner->NetId(),
                        myNickName + " kill");
        return;
    }
    if (target.Layer() == engine::Layers::BoxWithLoot) {
        if (const std::uint32_t id = StreamedId(target))
            SendCommand(&MobileCharacterController::CmdHitLootBox2, id,
                        static_cast<std::int32_t>(damage));
        return;
    }
    // Blocks and placed objects need a selected item: its columns decide the damage.
    if (!item) return;
    // Decided by tag before the layer is looked at, so an object with one of these tags counts as
    // a block on whatever layer it lies.
    if (IsBlockTag(target) || target.CompareTag("DoorIn")) {
        if (const std::uint32_t id = StreamedId(target))
            SendCommand(&MobileCharacterController::CmdHitBlock, id, std::int32_t{item->id});
        return;
    }
    if (target.Layer() == engine::Layers::PlacementObject) {
        const engine::GameObject* object = &target;
        if (target.CompareTag("DoorIn") && target.GetTransform().Parent())
            object = target.GetTransform().Parent();
        if (const std::uint32_t id = StreamedId(*object))
            SendCommand(&MobileCharacterController::CmdHitObject, id, std::int32_t{item->id});
    }
}

// Relies on HitGather having found both the hot bar and a ResourceId on the node or its parents,
// since neither is tested again here.
void MobileCharacterController::GatherFromNode(engine::GameObject& node, const engine::Vec3& point,
                                               const engine::Vec3& normal) {
    const QuickslotInventory* hotBar = quickslotInventory.Get();
    const engine::GameObject* model = hotBar->itemInHand.Get();
    const InventorySlot* slot = hotBar->currentSlot.Get();
    const Inventory_Script* item = slot ? slot->Item() : nullptr;
    const bool tree = node.CompareTag("Tree");
    const bool fist = !model || model->Name() == QuickslotInventory::FistName;
    // The sound and the second effect need a held model with GatherResources. The gathering hit at
    // the end is made either way, so bare hands still gather.
    if (model && model->GetComponent<GatherResources>()) {
        if (!fist && item) {
            const std::string& sound = tree ? item->treeHitSound : item->oreHitSound;
            if (!sound.empty())
                engine::Presentation::Of(GetWorld()).GetAudio().PlayClipAtPoint(sound, point, 0.5f);
        }
        PlaceEffect(point, normal, true, tree);
    }
    // The node is named by its index in the total resource list, read from the same ResourceId
    // that HitGather checked for.
    GatherHit(node.GetComponentInParent<ResourceId>()->currentIndexInTotalResourceList);
}

// Serves both kinds of effect. A node struck with a gathering tool gets two of them: the plain
// impact from HitGather and then this richer one, coloured for wood or for ore.
void MobileCharacterController::PlaceEffect(const engine::Vec3& point, const engine::Vec3& normal,
                                            bool fromNode, bool tree) {
    engine::GameObject& effect = GetWorld().CreateObject(fromNode ? "HitFX" : "BasicImpactFX");
    effect.GetTransform().SetPosition(point);
    // Rotated by Euler angles equal to the normal's components, as the impact effect is authored.
    effect.GetTransform().SetRotation(
        fromNode ? Facing(normal) : engine::EulerDegrees(normal.x, normal.y, normal.z));
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.loop = false;
    // No steady emission and no loop: the whole effect is one burst of 12 particles for a node or
    // 6 for a plain impact.
    particles.rate = 0;
    particles.burst = fromNode ? 12 : 6;
    particles.lifetime = 0.5f;
    particles.speed = 2.5f;
    particles.gravity = 6;
    particles.size = 0.08f;
    particles.color = !fromNode ? engine::Color{0.8f, 0.8f, 0.75f, 1}
                      : tree    ? engine::Color{0.55f, 0.38f, 0.2f, 1}
                                : engine::Color{0.6f, 0.6f, 0.62f, 1};
    effect.AddComponent<AutoDestroy>();
}

void MobileCharacterController::HitEffects(int targetDamage) {
    if (engine::GameObject* marker = hitMarkerPanel.Get()) {
        marker->SetActive(true);
        StartRoutine(HideHitMarker());
    }
    // The sound is placed at the camera, not at the target, so a distant hit is as loud to the
    // shooter as a near one. Without a camera it falls back to the world's origin.
    const engine::Vec3 at = mainCamera ? mainCamera->GetTransform().Position() : engine::Vec3(0);
    engine::Presentation::Of(GetWorld()).GetAudio().PlayClipAtPoint(hitSound, at, 0.05f);
    engine::GameObject* parent = damageTextParent.Get();
    // Without a parent for the text no number is made, but the marker and the sound above have
    // already been given.
    if (!parent) return;
    engine::GameObject& number = GetWorld().CreateObject("DamageText", parent);
    auto& rect = number.AddComponent<engine::RectTransform>();
    engine::Random& random = GetWorld().GetRandom();
    // Each number is shifted at random on both axes, up to DamageTextSpread either way, so that
    // quick hits don't print exactly over each other.
    rect.anchoredPosition = {random.Range(-DamageTextSpread, DamageTextSpread),
                             random.Range(-DamageTextSpread, DamageTextSpread)};
    rect.sizeDelta = {120, 40};
    number.AddComponent<engine::Text>().text = std::to_string(targetDamage);
    number.AddComponent<AutoDestroy>();
}

engine::Routine MobileCharacterController::HideHitMarker() {
    co_await engine::WaitSeconds{HitMarkerSeconds};
    // The marker is fetched again after the wait, because the panel may be gone by then.
    if (engine::GameObject* marker = hitMarkerPanel.Get()) marker->SetActive(false);
}

}  // namespace game
