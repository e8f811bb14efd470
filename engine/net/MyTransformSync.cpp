#include "engine/net/MyTransformSync.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"

namespace engine {

namespace {
constexpr float kMoveThreshold = 0.01f;
constexpr double kTurnThresholdDegrees = 0.1;
constexpr double kSameRotationDot = 0.999999;
constexpr double kRestingResend = 1.0;   // seconds
constexpr double kLongestGap = 1.0;      // seconds of movement one pose may cover
constexpr float kSpeedTolerance = 1.0f;  // units, for latency jitter
constexpr float kBelowRescue = 0.001f;   // a rescued body was strictly below the rescue height
constexpr double kIntervalSlack = 1e-6;  // seconds: frame times that add up to the interval

// The world's synchronised objects, in the order they woke: a relayed pose looks for the local
// character among them rather than through every object of the world.
struct Syncs {
    std::vector<MyTransformSync*> all;
};
}  // namespace

MyTransformSync::MyTransformSync() {
    RegisterTargetRpc("TargetUpdatePositionRotation",
                      &MyTransformSync::TargetUpdatePositionRotation, Channel::Unreliable);
    // The owner sends at most one pose per sendInterval (10 a second) and one a second at
    // rest; unreliable packets may arrive bunched.
    RegisterCommand("CmdUpdatePositionRotation", &MyTransformSync::CmdUpdatePositionRotation,
                    CallBudget::Calls(60, 120), Channel::Unreliable);
    RegisterClientRpc("RpcUpdatePositionRotation", &MyTransformSync::RpcUpdatePositionRotation,
                      Channel::Unreliable);
}

void MyTransformSync::Configure(const FieldReader& fields) {
    fields.Read("sendInterval", sendInterval);
    fields.Read("smoothFactor", smoothFactor);
    fields.Read("maxDistance", maxDistance);
    fields.Read("maxSpeed", maxSpeed);
    fields.Read("maxFallSpeed", maxFallSpeed);
    fields.Read("rescueHeight", rescueHeight);
    fields.Read("rescueCeiling", rescueCeiling);
}

bool MyTransformSync::PoseChanged(const Vec3& fromPosition, const Quat& fromRotation,
                                  const Vec3& toPosition, const Quat& toRotation) {
    if (glm::length(toPosition - fromPosition) > kMoveThreshold) return true;
    const double dot =
        std::abs(double(fromRotation.x) * toRotation.x + double(fromRotation.y) * toRotation.y +
                 double(fromRotation.z) * toRotation.z + double(fromRotation.w) * toRotation.w);
    if (dot > kSameRotationDot) return false;
    const double degrees = 2 * std::acos(std::min(dot, 1.0)) * 180 / 3.14159265358979323846;
    return degrees > kTurnThresholdDegrees;
}

void MyTransformSync::Awake() {
    currentTransformComponent = &GetTransform();
    GetWorld().Statics<Syncs>().all.push_back(this);
}

void MyTransformSync::OnDestroy() {
    std::erase(GetWorld().Statics<Syncs>().all, this);
}

void MyTransformSync::Start() {
    if (!IsServer()) return;
    lastPosition = currentTransformComponent->Position();
    lastRotation = currentTransformComponent->Rotation();
    acceptedAt = GetWorld().GetClock().Time();
}

void MyTransformSync::SendPositionRotation() {
    World& world = GetWorld();
    if (!world.ServerActive() || !IsServer()) return;
    const Vec3 position = currentTransformComponent->Position();
    const Quat rotation = currentTransformComponent->Rotation();
    if (!PoseChanged(lastPosition, lastRotation, position, rotation)) return;
    lastPosition = position;
    lastRotation = rotation;
    NetworkServer& server = NetworkServer::Of(world);
    for (ConnectionId connection : server.Connections()) {
        GameObject* player = server.PlayerObject(connection);
        if (!player || player->IsDestroying()) continue;
        if (glm::length(player->GetTransform().Position() - position) >= maxDistance) continue;
        SendTarget(connection, &MyTransformSync::TargetUpdatePositionRotation, position, rotation);
    }
}

void MyTransformSync::TargetUpdatePositionRotation(const Vec3& position, const Quat& rotation) {
    if (IsOwned() || !IsFinite(position) || !IsFinite(rotation)) return;
    SetTarget(position, rotation);
}

void MyTransformSync::CmdUpdatePositionRotation(const Vec3& position, const Quat& rotation) {
    if (!IsFinite(position) || !IsFinite(rotation)) return;
    const float length = glm::length(rotation);
    if (length < 0.5f || length > 1.5f) return;  // not a rotation
    const Quat normalised = rotation / length;
    Transform& transform = *currentTransformComponent;
    if (!PoseChanged(transform.Position(), transform.Rotation(), position, normalised)) return;
    const double now = GetWorld().GetClock().Time();
    const double gap = std::clamp(now - acceptedAt, GetWorld().GetClock().DeltaTime(), kLongestGap);
    if (!Reachable(transform.Position(), position, gap)) {
        GetWorld().GetLog().Debug("pose of '" + GetGameObject().Name() + "' refused: moved " +
                                  std::to_string(glm::length(position - transform.Position())) +
                                  " units");
        return;
    }
    acceptedAt = now;
    transform.SetPositionAndRotation(position, normalised);
    SendRpc(&MyTransformSync::RpcUpdatePositionRotation, position, normalised);
    relayedAt = now;
}

bool MyTransformSync::WithinSpeed(const Vec3& from, const Vec3& to, double gap) const {
    const Vec3 step = to - from;
    const float rise = std::max(step.y, 0.0f), drop = std::max(-step.y, 0.0f);
    const float time = static_cast<float>(gap);
    // A fall under gravity outruns walking and climbing; it has a bound of its own.
    return glm::length(Vec3(step.x, rise, step.z)) <= maxSpeed * time + kSpeedTolerance &&
           drop <= maxFallSpeed * time + kSpeedTolerance;
}

bool MyTransformSync::Reachable(const Vec3& from, const Vec3& to, double gap) const {
    if (WithinSpeed(from, to, gap)) return true;
    // A rescue: a legal move to below the rescue height, then straight up, not too high.
    if (!(to.y <= rescueCeiling) || to.y <= from.y) return false;
    const Vec3 below(to.x, std::min(from.y, rescueHeight - kBelowRescue), to.z);
    return WithinSpeed(from, below, gap);
}

void MyTransformSync::RpcUpdatePositionRotation(const Vec3& position, const Quat& rotation) {
    if (IsOwned() || !IsFinite(position) || !IsFinite(rotation)) return;
    if (!NearLocalCharacter(position)) return;
    SetTarget(position, rotation);
}

void MyTransformSync::SetTarget(const Vec3& position, const Quat& rotation) {
    // A repeated pose (a resend) does not restart the smoothing.
    if (hasTarget && !PoseChanged(targetPosition, targetRotation, position, rotation)) return;
    targetPosition = position;
    targetRotation = rotation;
    lerpTime = 0;
    hasTarget = true;
}

bool MyTransformSync::NearLocalCharacter(const Vec3& position) const {
    // The local character is the synchronised object this client owns.
    for (const MyTransformSync* sync : GetWorld().Statics<Syncs>().all) {
        const GameObject& object = sync->GetGameObject();
        if (sync->IsDestroyed() || object.IsDestroying() || !object.ActiveInHierarchy()) continue;
        if (sync->IsOwned())
            return glm::length(sync->GetTransform().Position() - position) < broadcastDropDistance;
    }
    return false;
}

void MyTransformSync::Update() {
    if (!hasTarget || IsOwned() || !IsClient()) return;
    lerpTime += static_cast<float>(GetWorld().GetClock().DeltaTime()) * smoothFactor;
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    Transform& transform = *currentTransformComponent;
    const Vec3 position = transform.Position() + (targetPosition - transform.Position()) * t;
    const Quat rotation = glm::slerp(transform.Rotation(), targetRotation, t);
    transform.SetPositionAndRotation(position, rotation);
}

void MyTransformSync::LateUpdate() {
    const double now = GetWorld().GetClock().Time();
    if (IsServer()) {
        // The owner route relays again now and then, so that a lost relay heals too.
        if (relayedAt < 0 || now - relayedAt < kRestingResend) return;
        relayedAt = now;
        SendRpc(&MyTransformSync::RpcUpdatePositionRotation, currentTransformComponent->Position(),
                currentTransformComponent->Rotation());
        return;
    }
    if (!IsOwned() || !IsClient()) return;
    const Vec3 position = currentTransformComponent->Position();
    const Quat rotation = currentTransformComponent->Rotation();
    if (sentAt >= 0) {
        const double since = now - sentAt + kIntervalSlack;
        const bool changed = PoseChanged(sentPosition, sentRotation, position, rotation);
        if (since < (changed ? double(sendInterval) : kRestingResend)) return;
    }
    if (!SendCommand(&MyTransformSync::CmdUpdatePositionRotation, position, rotation)) return;
    sentPosition = position;
    sentRotation = rotation;
    sentAt = now;
}

}  // namespace engine
