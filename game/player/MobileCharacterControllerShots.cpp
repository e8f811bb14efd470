// The server's judgement of firearm and arrow reports: the shot budget's weapon and the arrow
// paths decide, instead of the swing's reach and its one hit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySync.hpp"
#include "game/items/inventory/ThrowPath.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/PoseHistory.hpp"

namespace game {
namespace {

using engine::Vec3;

// What hides a target from a shooter in the server's world.
constexpr engine::Layers::Mask kSightBlockers =
    ThrowPath::Obstacles | engine::Layers::Bit(engine::Layers::Terrain);
// Heights of a character's body that a shot may see: the chest and the head.
constexpr float kBodyHeights[] = {0.9f, 1.6f};
constexpr float kEyeHeight = 1.6f;
constexpr float kBodyTop = 1.8f;
constexpr float kSamePose = 0.05f;
// The phone's truncations differ from the server's by at most this much.
constexpr int kSlack = 1;

// The most a ray of the weapon deals to a hit box: the full draw's coefficient, then the
// largest hit-box coefficient, each product truncated as the phone truncates.
int MostToPlayer(int base) {
    const int drawn = static_cast<int>(1.15f * static_cast<float>(base));
    return static_cast<int>(static_cast<float>(drawn) *
                            MobileCharacterController::MaxHitBoxCoefficient) +
           kSlack;
}

// The points of the target a shot or an arrow may reach: a character's body, else its colliders.
std::vector<Vec3> AimPoints(const engine::GameObject& target, const Vec3& from) {
    const Vec3 root = target.GetTransform().Position();
    std::vector<Vec3> points;
    if (target.GetComponent<MobileCharacterController>()) {
        for (float height : kBodyHeights) points.push_back(root + Vec3(0, height, 0));
        return points;
    }
    for (const engine::Collider* collider : target.GetComponentsInChildren<engine::Collider>()) {
        if (!collider->InPhysics()) continue;
        const engine::Bounds bounds = collider->GetBounds();
        points.push_back(glm::clamp(from, bounds.Min(), bounds.Max()));
        points.push_back(bounds.center);
    }
    if (points.empty()) points.push_back(root);
    return points;
}

bool PartOf(const engine::GameObject* object, const engine::GameObject& target) {
    return object && (object == &target || object->GetTransform().IsChildOf(target));
}

float DistanceToSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(point, a + ab * t);
}

}  // namespace

bool MobileCharacterController::InSight(const engine::GameObject& target) const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetWorld());
    std::vector<Vec3> eyes = {GetTransform().Position() + Vec3(0, kEyeHeight, 0)};
    if (const engine::GameObject* camera = FollowCameraTarget.Get())
        eyes.push_back(camera->GetTransform().Position());
    // The target as it stands now, or `offset` away where it stood a moment ago.
    auto seenAt = [&](const Vec3& offset) {
        for (const Vec3& eye : eyes)
            for (const Vec3& aimed : AimPoints(target, eye - offset)) {
                const Vec3 point = aimed + offset;
                const Vec3 toPoint = point - eye;
                const float length = glm::length(toPoint);
                if (!(length > 1e-4f)) return true;
                const auto hit = physics.Raycast(eye, toPoint / length, length, kSightBlockers,
                                                 engine::TriggerQuery::Ignore);
                if (!hit || PartOf(hit->object, target) || hit->distance >= length - 0.05f)
                    return true;
            }
        return false;
    };
    // The first clear ray is enough.
    if (seenAt(Vec3(0))) return true;
    // The phone saw the target some latency ago: it may have stepped behind cover since.
    const PoseHistory* history = target.GetComponent<PoseHistory>();
    const Vec3 now = target.GetTransform().Position();
    Vec3 tried = now;
    return history && history->AnyRecent(GetWorld().GetClock().Time(), [&](const Vec3& then) {
        // A body at rest has the same pose many times over: it is looked at once.
        if (glm::distance(then, tried) < kSamePose) return false;
        tried = then;
        return seenAt(then - now);
    });
}

std::optional<MobileCharacterController::Strike> MobileCharacterController::RangedStrike(
    std::uint32_t netId, bool arrows) {
    engine::World& world = GetWorld();
    const double now = world.GetClock().Time();
    InventoryManager* inventory = inventoryManager.Get();
    auto* sync = GetGameObject().GetComponent<InventorySync>();
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(netId);
    engine::GameObject* target = identity ? &identity->GetGameObject() : nullptr;
    if (inventory)
        if (const Inventory_Script* firearm = inventory->shotBudget.ReportWeapon(now)) {
            const Vec3 from = GetTransform().Position();
            const bool reached =
                target && std::ranges::any_of(AimPoints(*target, from), [&](const Vec3& p) {
                    return glm::distance(from, p) <= RaycastDistance + ReachTolerance;
                });
            return Strike{firearm, reached && InSight(*target) ? target : nullptr, true, nullptr};
        }
    if (!arrows || !sync || !target) return std::nullopt;
    const Vec3 root = target->GetTransform().Position();
    const bool character = target->GetComponent<MobileCharacterController>() != nullptr;
    ArrowPaths::Path* path = sync->arrowPaths.HitPath(
        [&](const Vec3& point) {
            if (character)
                return DistanceToSegment(point, root, root + Vec3(0, kBodyTop, 0)) <= ArrowReach;
            return std::ranges::any_of(AimPoints(*target, point), [&](const Vec3& p) {
                return glm::distance(point, p) <= ArrowReach;
            });
        },
        now);
    if (!path) return std::nullopt;
    return Strike{path->bow, target, false, path};
}

MobileCharacterController::Strike MobileCharacterController::StrikeAt(std::uint32_t netId,
                                                                      std::int32_t targetWeapon,
                                                                      bool arrows) {
    if (std::optional<Strike> ranged = RangedStrike(netId, arrows)) return *ranged;
    const Inventory_Script* weapon = SwingWeapon(targetWeapon);
    return {weapon, weapon ? HitTarget(netId, weapon->range) : nullptr, false, nullptr};
}

bool MobileCharacterController::TakeStrike(const Strike& strike) {
    if (strike.arrow) return !std::exchange(strike.arrow->hitTaken, true);
    if (!strike.shot) return TakeSwing();
    InventoryManager* inventory = inventoryManager.Get();
    return inventory && inventory->shotBudget.TakeReport(GetWorld().GetClock().Time());
}

bool MobileCharacterController::RangedPlayerHit(int dmg, std::uint32_t targetId,
                                                const std::string& cause) {
    const std::optional<Strike> strike = RangedStrike(targetId, true);
    if (!strike) return false;
    const engine::GameObject* body = strike->target;
    if (!body || !body->GetComponent<MobileCharacterController>() || !strike->weapon) return true;
    const int base =
        strike->shot ? ShotBudget::BaseDamage(*strike->weapon) : strike->weapon->damage;
    if (dmg > MostToPlayer(base) || !TakeStrike(*strike)) return true;
    IntermediaryHIT(dmg, targetId, cause);
    return true;
}

bool MobileCharacterController::RangedLootBoxHit(std::uint32_t targetId, std::int32_t damage) {
    const std::optional<Strike> strike = RangedStrike(targetId, true);
    if (!strike) return false;
    engine::GameObject* box = strike->target;
    if (!box || !box->GetComponent<BoxBreaker>() || !strike->weapon) return true;
    // A shot's ray carries its bare base; an arrow the bow's draw.
    const int most = strike->shot ? ShotBudget::BaseDamage(*strike->weapon)
                                  : static_cast<int>(1.15f * strike->weapon->damage);
    if (damage < 0 || damage > most + kSlack || !TakeStrike(*strike)) return true;
    box->GetComponent<BoxBreaker>()->TakeHit(damage);
    return true;
}

}  // namespace game
