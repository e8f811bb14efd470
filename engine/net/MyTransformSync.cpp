#include "engine/net/MyTransformSync.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/net/ViewerGrid.hpp"

namespace engine {

namespace {
constexpr float kMoveThreshold = 0.01f;
constexpr double kTurnThresholdDegrees = 0.1;
constexpr double kSameRotationDot = 0.999999;
constexpr double kRestingResend = 1.0;   // seconds
constexpr double kIntervalSlack = 1e-6;  // seconds: frame times that add up to the interval
constexpr float kGravity = 15;           // units per second squared, as the character falls
constexpr float kRescueTolerance = 1;    // units: the owner's ground and the server's may differ
constexpr float kRescueDrift = 1;        // units across that a rescue may move the body
constexpr float kViewerCell = 1250;      // units: about the relay distance
constexpr std::size_t kFetchAhead = 4;

// The world's synchronised objects, in the order they woke: a relayed pose looks for the local
// character among them rather than through every object of the world. On the server, also the
// connections' characters by place (kept from frame to frame and brought up to date once a
// frame), their player objects by place (gathered at most once a frame), and the ground for
// rescues.
struct Synced {
    MyTransformSync* sync = nullptr;
    ConnectionSlot owner;  // whose character it is, if anyone's
    ViewerGrid::Entry viewer = ViewerGrid::kNoEntry;
};

struct Syncs {
    std::vector<Synced> all;
    ViewerGrid viewers{kViewerCell};
    std::uint64_t viewersFrame = ~std::uint64_t{0};
    ViewerGrid players{kViewerCell};
    std::uint64_t playersFrame = ~std::uint64_t{0};
    std::vector<ConnectionSlot> near;
    MyTransformSync::GroundHeight ground;
};

ViewerGrid& Viewers(World& world, Syncs& syncs) {
    const std::uint64_t frame = world.GetClock().FrameCount();
    if (syncs.viewersFrame == frame) return syncs.viewers;
    syncs.viewersFrame = frame;
    const std::size_t count = syncs.all.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The objects lie all over memory: those a few places on are fetched while this one is
        // read, first the behaviour, then (once it is at hand) its object and transform.
        if (i + 2 * kFetchAhead < count) __builtin_prefetch(syncs.all[i + 2 * kFetchAhead].sync);
        if (i + kFetchAhead < count) {
            const MyTransformSync& ahead = *syncs.all[i + kFetchAhead].sync;
            __builtin_prefetch(&ahead.GetGameObject());
            __builtin_prefetch(ahead.currentTransformComponent);
        }
        Synced& synced = syncs.all[i];
        const MyTransformSync& sync = *synced.sync;
        const NetworkIdentity* identity = sync.IsDestroyed() || sync.GetGameObject().IsDestroying()
                                              ? nullptr
                                              : sync.NetIdentity();  // one look for both answers
        const ConnectionId owner =
            identity && identity->IsServer() ? identity->OwnerConnection() : kNoConnection;
        // The owner's place is looked up only when the owner changes.
        if (owner != synced.owner.id)
            synced.owner =
                owner == kNoConnection ? ConnectionSlot{} : NetworkServer::Of(world).SlotOf(owner);
        if (synced.owner.id == kNoConnection) {
            syncs.viewers.Remove(synced.viewer);
            synced.viewer = ViewerGrid::kNoEntry;
        } else if (synced.viewer == ViewerGrid::kNoEntry) {
            synced.viewer = syncs.viewers.Add(synced.owner, sync.GetTransform().Position());
        } else {
            syncs.viewers.Move(synced.viewer, synced.owner, sync.GetTransform().Position());
        }
    }
    return syncs.viewers;
}

// The connections' player objects by place, for the server route.
ViewerGrid& Players(World& world, Syncs& syncs) {
    const std::uint64_t frame = world.GetClock().FrameCount();
    if (syncs.playersFrame == frame) return syncs.players;
    syncs.playersFrame = frame;
    syncs.players.Clear();
    NetworkServer& server = NetworkServer::Of(world);
    for (ConnectionId connection : server.Connections()) {
        const GameObject* player = server.PlayerObject(connection);
        if (player && !player->IsDestroying())
            syncs.players.Add(server.SlotOf(connection), player->GetTransform().Position());
    }
    return syncs.players;
}
}  // namespace

MyTransformSync::MyTransformSync() {
    RegisterTargetRpc("TargetUpdatePositionRotation",
                      &MyTransformSync::TargetUpdatePositionRotation, Channel::Unreliable);
    // The owner sends at most one pose per sendInterval (10 a second) and one a second at
    // rest; unreliable packets may arrive bunched. The move budget already bounds where poses
    // take the body, so the burst is wide: a bunch of poses costs the sender its excess, not
    // its connection.
    RegisterCommand("CmdUpdatePositionRotation", &MyTransformSync::CmdUpdatePositionRotation,
                    CallBudget::Calls(60, 320), Channel::Unreliable);
    RegisterClientRpc("RpcUpdatePositionRotation", &MyTransformSync::RpcUpdatePositionRotation,
                      Channel::Unreliable);
}

void MyTransformSync::Configure(const FieldReader& fields) {
    fields.Read("sendInterval", sendInterval);
    fields.Read("smoothFactor", smoothFactor);
    fields.Read("maxDistance", maxDistance);
    fields.Read("relayMargin", relayMargin);
    fields.Read("moveSpeed", moveSpeed);
    fields.Read("speedFactor", speedFactor);
    fields.Read("rescueHeight", rescueHeight);
    fields.Read("rescueLift", rescueLift);
}

void MyTransformSync::SetGroundHeight(World& world, GroundHeight ground) {
    world.Statics<Syncs>().ground = std::move(ground);
}

std::optional<float> MyTransformSync::GroundHeightAt(World& world, float x, float z) {
    const GroundHeight& ground = world.Statics<Syncs>().ground;
    return ground ? ground(x, z) : std::nullopt;
}

void MyTransformSync::ViewersNear(World& world, const Vec3& position, float radius,
                                  std::vector<ConnectionId>& out) {
    Syncs& syncs = world.Statics<Syncs>();
    std::vector<ConnectionSlot>& near = syncs.near;
    near.clear();
    Viewers(world, syncs).Near(position, radius, near);
    for (const ConnectionSlot& viewer : near) out.push_back(viewer.id);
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
    clock = &GetWorld().GetClock();
    serverWorld = GetWorld().GetRole() == World::Role::Server;
    GetWorld().Statics<Syncs>().all.push_back({this});
}

void MyTransformSync::OnDestroy() {
    Syncs& syncs = GetWorld().Statics<Syncs>();
    std::erase_if(syncs.all, [&](const Synced& synced) {
        if (synced.sync != this) return false;
        syncs.viewers.Remove(synced.viewer);
        return true;
    });
}

void MyTransformSync::Start() {
    if (!IsServer()) return;
    lastPosition = currentTransformComponent->Position();
    lastRotation = currentTransformComponent->Rotation();
    budget.Start(Limits(), GetWorld().GetClock().Time());
}

MoveBudget::Limits MyTransformSync::Limits() const {
    MoveBudget::Limits limits;
    limits.speed = moveSpeed * speedFactor;
    limits.gravity = kGravity * speedFactor;
    return limits;
}

void MyTransformSync::SendPositionRotation() {
    World& world = GetWorld();
    if (!world.ServerActive() || !IsServer()) return;
    const Vec3 position = currentTransformComponent->Position();
    const Quat rotation = currentTransformComponent->Rotation();
    if (!PoseChanged(lastPosition, lastRotation, position, rotation)) return;
    lastPosition = position;
    lastRotation = rotation;
    Syncs& syncs = world.Statics<Syncs>();
    std::vector<ConnectionSlot>& near = syncs.near;
    near.clear();
    Players(world, syncs).Near(position, maxDistance, near);
    for (const ConnectionSlot& viewer : near)
        SendTarget(viewer.id, &MyTransformSync::TargetUpdatePositionRotation, position, rotation);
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
    const Vec3 from = transform.Position();
    if (!PoseChanged(from, transform.Rotation(), position, normalised)) return;
    const double now = GetWorld().GetClock().Time();
    Vec3 to = position;
    // A rescue costs nothing; the fall it interrupted goes on (the body keeps its speed).
    if (!IsRescue(from, position)) {
        budget.SetLimits(Limits());
        const float share = budget.Spend(from, position, now);
        if (share < 1) {
            GetWorld().GetLog().Debug(
                "pose of '" + GetGameObject().Name() +
                "' held back: " + std::to_string(glm::length(position - from)) + " units asked, " +
                std::to_string(glm::length(position - from) * share) + " allowed");
            if (share <= 0) return;
            to = from + (position - from) * share;
        }
    }
    transform.SetPositionAndRotation(to, normalised);
    Relay(to, normalised);
    relayedAt = now;
}

bool MyTransformSync::IsRescue(const Vec3& from, const Vec3& to) const {
    if (!(from.y < rescueHeight) || to.y <= from.y) return false;
    if (glm::length(Vec2(to.x - from.x, to.z - from.z)) > kRescueDrift) return false;
    const GroundHeight& ground = GetWorld().Statics<Syncs>().ground;
    if (!ground) return false;
    const std::optional<float> height = ground(to.x, to.z);
    return height && to.y <= *height + rescueLift + kRescueTolerance;
}

void MyTransformSync::Relay(const Vec3& position, const Quat& rotation) {
    World& world = GetWorld();
    Syncs& syncs = world.Statics<Syncs>();
    std::vector<ConnectionSlot>& near = syncs.near;
    near.clear();
    Viewers(world, syncs).Near(position, broadcastDropDistance + relayMargin, near);
    const ConnectionId owner = OwnerConnection();
    std::erase_if(near, [owner](const ConnectionSlot& viewer) { return viewer.id == owner; });
    if (!near.empty())
        SendRpcTo(std::span<const ConnectionSlot>(near),
                  &MyTransformSync::RpcUpdatePositionRotation, position, rotation);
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
    for (const Synced& synced : GetWorld().Statics<Syncs>().all) {
        const MyTransformSync* sync = synced.sync;
        const GameObject& object = sync->GetGameObject();
        if (sync->IsDestroyed() || object.IsDestroying() || !object.ActiveInHierarchy()) continue;
        if (sync->IsOwned())
            return glm::length(sync->GetTransform().Position() - position) < broadcastDropDistance;
    }
    return false;
}

void MyTransformSync::Update() {
    // Only a client smooths copies towards the poses it hears; a server's copies leave the
    // frame phase for good.
    if (serverWorld) {
        Component::Update();
        return;
    }
    if (!hasTarget || IsOwned() || !IsClient()) return;
    lerpTime += static_cast<float>(GetWorld().GetClock().DeltaTime()) * smoothFactor;
    const float t = std::clamp(lerpTime, 0.0f, 1.0f);
    Transform& transform = *currentTransformComponent;
    const Vec3 position = transform.Position() + (targetPosition - transform.Position()) * t;
    const Quat rotation = glm::slerp(transform.Rotation(), targetRotation, t);
    transform.SetPositionAndRotation(position, rotation);
}

void MyTransformSync::LateUpdate() {
    const double now = clock->Time();
    if (serverWorld) {
        // The owner route relays again now and then, so that a lost relay heals too. Only the
        // server's copy of an owner's object has relayed; the rest wait for nothing here.
        if (relayedAt < 0 || now - relayedAt < kRestingResend || !IsServer()) return;
        relayedAt = now;
        Relay(currentTransformComponent->Position(), currentTransformComponent->Rotation());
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
