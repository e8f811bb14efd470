// The hub's flight visuals and chat relay. Visuals are local objects made on each role.
#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/connection/GameMultiplayerManager.hpp"
#include "game/player/Arrow.hpp"
#include "game/player/Explosion.hpp"

namespace game {
namespace {

using engine::Vec3;

// The path's points when it is usable: present, at most the cap, every point finite.
std::vector<Vec3> UsablePath(const PointList& points) {
    // An empty result means unusable, and the callers test for that. With the cap of 128, a path
    // of 128 points passes and one of 129 is dropped whole, not cut short.
    if (!points || points->size() > GameMultiplayerManager::MaxPathPoints) return {};
    if (!std::ranges::all_of(*points, [](const Vec3& p) { return engine::IsFinite(p); })) return {};
    return *points;
}

engine::Quat Facing(const Vec3& direction) {
    // Normalizing a zero vector would give a rotation that is not finite, so a missing direction
    // falls back to no rotation.
    if (!engine::IsFinite(direction) || glm::length(direction) < 1e-6f) return engine::Identity();
    const Vec3 forward = glm::normalize(direction);
    // An up vector parallel to forward leaves the rotation undefined. A shot straight up, forward
    // (0, 1, 0), therefore uses (1, 0, 0) as up.
    const Vec3 up = std::abs(forward.y) > 0.999f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::quatLookAtLH(forward, up);
}

}  // namespace

// A single point is enough here: the hub only places the arrow and gives its Arrow component the
// path to follow.
void GameMultiplayerManager::SpawnArrow(const PointList& trajectory) {
    std::vector<Vec3> path = UsablePath(trajectory);
    if (path.empty()) return;
    engine::GameObject* arrow =
        engine::Assets::Of(GetWorld()).Instantiate(arrowTemplate, path.front(), engine::Identity());
    // The path is moved only now, since the spawn position above still reads its front.
    if (auto* flight = arrow ? arrow->GetComponent<Arrow>() : nullptr)
        flight->trajectory = std::move(path);
}

// The direction isn't tested with the positions, because Facing turns an unusable one into the
// identity rotation.
void GameMultiplayerManager::SpawnBullet(const Vec3& startPos, const Vec3& direction,
                                         const Vec3& hitPos) {
    if (!engine::IsFinite(startPos) || !engine::IsFinite(hitPos)) return;
    engine::GameObject* bullet =
        engine::Assets::Of(GetWorld()).Instantiate(bulletTemplate, startPos, Facing(direction));
    if (bullet) StartRoutine(MoveBullet(bullet, hitPos, direction));
}

// Takes its arguments by value, as the routine goes on after SpawnBullet has returned and
// references would dangle. The bullet is looked up again after each wait, and the loop ends
// quietly once it is gone.
engine::Routine GameMultiplayerManager::MoveBullet(engine::Ref<engine::GameObject> bullet,
                                                   Vec3 hitPos, Vec3 direction) {
    while (engine::GameObject* object = bullet.Get()) {
        const Vec3 position = object->GetTransform().Position();
        const Vec3 toHit = hitPos - position;
        const float left = glm::length(toHit);
        if (left <= ArrivalDistance) {
            engine::Ref<engine::GameObject> impact =
                engine::Assets::Of(GetWorld())
                    .Instantiate(bulletImpactTemplate, hitPos, Facing(direction));
            co_await engine::WaitSeconds{BulletAfterArrival};
            // The impact's burst has faded by then; both go.
            if (engine::GameObject* gone = bullet.Get()) GetWorld().Destroy(gone);
            if (engine::GameObject* gone = impact.Get()) GetWorld().Destroy(gone);
            co_return;
        }
        // A step that would pass the target lands on it instead. At speed 200, a 0.02 s frame
        // covers 4 units: with 3 left the bullet goes straight to hitPos, and the next pass sees
        // it arrive.
        const float step = BulletSpeed * static_cast<float>(GetWorld().GetClock().DeltaTime());
        object->GetTransform().SetPosition(step >= left ? hitPos : position + toHit / left * step);
        co_await engine::NextFrame{};
    }
}

// Needs two points, since one alone has no segment to fly along.
void GameMultiplayerManager::SpawnGrenade(const PointList& trajectoryPoints) {
    std::vector<Vec3> path = UsablePath(trajectoryPoints);
    if (path.size() < 2) return;
    engine::GameObject* grenade =
        engine::Assets::Of(GetWorld())
            .Instantiate(homeMadeGrenadeTemplate, path.front(), engine::Identity());
    if (grenade) StartRoutine(MoveAlongPath(grenade, std::move(path)));
}

void GameMultiplayerManager::SpawnExplosive(const PointList& trajectoryPoints,
                                            const engine::Quat& _rotation,
                                            std::uint32_t targetObjectNetId) {
    std::vector<Vec3> path = UsablePath(trajectoryPoints);
    if (path.empty() || !engine::IsFinite(_rotation)) return;
    engine::World& world = GetWorld();
    engine::GameObject* charge =
        engine::Assets::Of(world).Instantiate(satchelTemplate, path.front(), _rotation);
    if (!charge) return;
    // Only the client role plays the flight. In other roles the charge goes to the end of the path
    // at once, so its position is final from the start.
    if (world.GetRole() == engine::World::Role::Client) {
        StartRoutine(MoveAlongPath(charge, std::move(path)));
        return;
    }
    charge->GetTransform().SetPosition(path.back());
    if (targetObjectNetId == 0 || targetObjectNetId == NoTarget) return;
    engine::NetworkIdentity* target = engine::NetworkServer::Of(world).Find(targetObjectNetId);
    // The target is attached only if its network id still resolves here; otherwise the charge
    // stays at its place with nothing attached.
    if (auto* explosion = target ? charge->GetComponent<Explosion>() : nullptr)
        explosion->targetAttachedObject = &target->GetGameObject();
}

// Example: a 10 unit segment at speed 50 should take 0.2 s. If its end is noticed at 0.25 s, the
// next segment still counts from 0.2 s, and the object starts 0.05 * 50 = 2.5 units along it.
engine::Routine GameMultiplayerManager::MoveAlongPath(engine::Ref<engine::GameObject> obj,
                                                      std::vector<Vec3> path) {
    const engine::Clock& clock = GetWorld().GetClock();
    // Each segment starts when the one before should have ended, so the whole path takes its
    // length / PathSpeed at any frame rate.
    double segmentStart = clock.Time();
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec3 start = path[i - 1], end = path[i];
        const float length = glm::distance(start, end);
        // Repeated points take no time, and skipping them avoids a division by zero below.
        if (length <= 0) continue;
        const double startTime = segmentStart;
        segmentStart += length / PathSpeed;
        while (true) {
            engine::GameObject* object = obj.Get();
            if (!object) co_return;
            // Leaves without waiting a frame, so the next segment moves the object in this same
            // pass. The clamp below puts the object exactly on the end once the time is up, which
            // makes this test succeed.
            if (glm::distance(object->GetTransform().Position(), end) <= ArrivalDistance) break;
            const float fraction = std::clamp(
                static_cast<float>(clock.Time() - startTime) * PathSpeed / length, 0.0f, 1.0f);
            object->GetTransform().SetPosition(start + (end - start) * fraction);
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace game
