/*
 * Runs a timed blast: Start looks up the item and starts Fuse, which waits and then splits by
 * role. On the server Explode gathers the colliders in range, Reaches tests lines to points of
 * their bounds, and ApplyDamage picks the amount by layer, block level, tag or door material.
 * Elsewhere Fuse just spawns the effect and the sound and removes the object. The amounts come
 * from itemInfo, so without an item no damage is dealt.
 */
#include "game/player/Explosion.hpp"

#include <algorithm>
#include <optional>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/building/ObjectInfo.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/player/GroundLine.hpp"
#include "game/player/MobileCharacterController.hpp"

namespace game {
namespace {

using engine::Vec3;

// Points closer than this count as one and have no direction between them.
constexpr float kClosest = 0.00001f;

// Climbs to the topmost parent, so that the colliders of one object tree share a single entry in
// the damage list.
const engine::GameObject& RootOf(const engine::GameObject& object) {
    const engine::GameObject* root = &object;
    while (const engine::GameObject* parent = root->Parent()) root = parent;
    return *root;
}

// Unit direction; coincident points give a zero vector instead of a division by zero. From (0,0,0)
// to (0,0,4) it gives (0,0,1).
Vec3 Towards(const Vec3& from, const Vec3& to) {
    const float length = glm::distance(from, to);
    return length < kClosest ? Vec3(0) : (to - from) / length;
}

// Levels 1 to 3 stand for wood, stone and metal; another level gives 0, which the caller takes as
// no damage.
float BlockValue(const Inventory_Script& item, int level) {
    switch (level) {
        case 1:
            return item.damageToWoodenBuildings;
        case 2:
            return item.damageToStoneBuildings;
        case 3:
            return item.damageToMetalBuildings;
        default:
            return 0;
    }
}

// The deployable's value; none for a door of no known material.
std::optional<float> ObjectValue(const Inventory_Script& item, const engine::GameObject& object) {
    // The order matters: a cabinet has its own value, whatever else is not a door takes the
    // general one, and only doors go on to the material.
    if (object.CompareTag("Cabinet")) return item.damageToCabinet;
    if (!object.CompareTag("Door")) return item.damageToObjects;
    const DoorInfo* door = object.GetComponentInParent<DoorInfo>();
    if (!door) return std::nullopt;
    switch (door->currentMaterial) {
        case MaterialType::Wood:
            return item.damageToWoodenDoor;
        case MaterialType::Metal:
            return item.damageToMetalDoor;
        default:
            return std::nullopt;
    }
}

}  // namespace

void Explosion::Configure(const engine::FieldReader& fields) {
    fields.Read("explosionRadius", explosionRadius);
    fields.Read("explosionDelay", explosionDelay);
    fields.Read("explosionEffect", explosionEffect);
    fields.Read("audioSource", audioSource);
    fields.Read("itemInfo", itemId);
    int mask = 0;
    if (fields.Read("targetLayers", mask)) targetLayers = static_cast<engine::Layers::Mask>(mask);
    fields.Read("ApplyDamageOnlyForPlayer", ApplyDamageOnlyForPlayer);
}

void Explosion::Start() {
    // An item set before the start wins over the authored id; the default id of -1 looks up
    // nothing.
    if (!itemInfo && itemId >= 0) itemInfo = FindItemDefinition(GetWorld(), itemId);
    StartRoutine(Fuse());
}

engine::Routine Explosion::Fuse() {
    co_await engine::WaitSeconds{explosionDelay};
    engine::World& world = GetWorld();
    if (world.GetRole() == engine::World::Role::Server) {
        Explode();
        // What a charge sticks to takes this share on top of what the blast did to it, with no
        // visibility test and regardless of ApplyDamageOnlyForPlayer.
        engine::GameObject* target = targetAttachedObject.Get();
        if (target && !target->IsDestroying())
            if (auto* collider = target->GetComponent<engine::Collider>())
                ApplyDamageForTarget(*collider);
        co_return;
    }
    const Vec3 at = GetTransform().Position();
    engine::Assets& assets = engine::Assets::Of(world);
    // Both copies carry their own lifetime and go once the burst and the sound are over.
    if (!explosionEffect.empty()) assets.Instantiate(explosionEffect, at, engine::Identity());
    if (!audioSource.empty()) assets.Instantiate(audioSource, at, engine::Identity());
    world.Destroy(&GetGameObject());
}

void Explosion::Explode() {
    engine::World& world = GetWorld();
    const Vec3 position = GetTransform().Position();
    const std::size_t found = engine::PhysicsWorld::Of(world).OverlapSphere(
        position, explosionRadius, hits, targetLayers, engine::TriggerQuery::Ignore);
    damagedCount = 0;
    for (std::size_t i = 0; i < found; ++i) {
        engine::Collider& hit = *hits[i];
        const engine::GameObject& root = RootOf(hit.GetGameObject());
        // A root with many colliders is damaged once. A root that was not reached through one
        // collider is not listed, so its next collider still gets a try.
        if (AlreadyDamaged(root)) continue;
        const engine::Bounds bounds = hit.GetBounds();
        const Vec3 c = bounds.center, e = bounds.extents;
        // The centre and five of the eight corners, so a target partly behind cover can still be
        // hit. With centre (0,1,0) and extents (1,1,1) the second point is (-1,0,-1) and the third
        // (1,2,1).
        const Vec3 points[] = {c,
                               c - e,
                               c + e,
                               {c.x - e.x, c.y - e.y, c.z + e.z},
                               {c.x - e.x, c.y + e.y, c.z - e.z},
                               {c.x + e.x, c.y - e.y, c.z - e.z}};
        for (const Vec3& point : points) {
            if (!Reaches(position, point, hit)) continue;
            ApplyDamage(hit);
            // Listed even when ApplyDamage dealt nothing. The break allows one entry per collider,
            // so damagedCount cannot pass found.
            damagedObjects[damagedCount++] = &root;
            break;
        }
    }
    world.Destroy(&GetGameObject());
}

bool Explosion::Reaches(const Vec3& from, const Vec3& point, const engine::Collider& target) {
    engine::World& world = GetWorld();
    const float length = glm::distance(from, point);
    const auto first = engine::PhysicsWorld::Of(world).Raycast(
        from, Towards(from, point), length, targetLayers, engine::TriggerQuery::Ignore);
    // Meeting nothing counts as reached, because a corner of the bounds can lie outside the
    // collider's real shape.
    if (first && first->collider != &target) return false;
    // The ground is tested up to where the ray met the target's surface, not on to a point inside
    // it.
    const Vec3 end = first ? first->point : point;
    return !GroundLine::Blocks(world, from, end);
}

// Searches the first damagedCount entries; later ones may be left from before, since Explode
// resets the count and not the array.
bool Explosion::AlreadyDamaged(const engine::GameObject& root) const {
    return std::find(damagedObjects.begin(), damagedObjects.begin() + damagedCount, &root) !=
           damagedObjects.begin() + damagedCount;
}

void Explosion::ApplyDamage(engine::Collider& hit) {
    engine::GameObject& object = hit.GetGameObject();
    // A character takes the item's full damage whatever the distance, and the return keeps it out
    // of the building rules below.
    if (object.Layer() == engine::Layers::Player) {
        auto* character = object.GetComponentInParent<MobileCharacterController>();
        auto* identity = character
                             ? character->GetGameObject().GetComponent<engine::NetworkIdentity>()
                             : nullptr;
        if (identity && itemInfo)
            character->IntermediaryHIT(itemInfo->damage, identity->NetId(), itemInfo->itemName);
        return;
    }
    // Checked after the player branch, so the flag spares blocks and deployables but not
    // characters.
    if (ApplyDamageOnlyForPlayer) return;
    ApplyDamageForTarget(hit);
}

void Explosion::ApplyDamageForTarget(engine::Collider& hit) {
    if (!itemInfo) return;
    engine::GameObject& object = hit.GetGameObject();
    if (object.Layer() == engine::Layers::Block) {
        if (auto* block = object.GetComponentInParent<BlockInfo>())
            if (const float value = BlockValue(*itemInfo, block->buildingLevel); value > 0)
                block->TakeDamage(value);
        return;
    }
    if (object.Layer() != engine::Layers::PlacementObject) return;
    auto* deployable = object.GetComponentInParent<ObjectInfo>();
    if (!deployable) return;
    // Tags are read from the object that carries ObjectInfo, which may be a parent of the
    // collider's object.
    const engine::GameObject& owner = deployable->GetGameObject();
    if (owner.CompareTag("Loot") || owner.CompareTag("DeadBody")) return;
    // Unlike for blocks, a value of 0 is still passed on; a door without a known material is
    // skipped.
    if (const auto value = ObjectValue(*itemInfo, owner)) deployable->TakeDamage(*value);
}

// Stricter than Reaches: a ray must meet this very collider, so one that meets nothing does not
// count. The ground is not tested here.
bool Explosion::IsAnyPointVisible(const Vec3& explosionPosition, engine::Collider& hit) {
    const engine::Bounds bounds = hit.GetBounds();
    const Vec3 c = bounds.center, e = bounds.extents;
    const Vec3 points[] = {c, c + Vec3(0, e.y, 0), c - Vec3(0, e.y, 0), c + Vec3(e.x, 0, 0),
                           c - Vec3(e.x, 0, 0)};
    for (const Vec3& point : points) {
        const auto first = engine::PhysicsWorld::Of(GetWorld())
                               .Raycast(explosionPosition, Towards(explosionPosition, point),
                                        glm::distance(explosionPosition, point), targetLayers,
                                        engine::TriggerQuery::Ignore);
        if (first && first->collider == &hit) return true;
    }
    return false;
}

}  // namespace game
