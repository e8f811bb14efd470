#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/net/ConnectionId.hpp"
#include "engine/net/MoveBudget.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {

class Clock;
class Transform;
class World;

// Keeps an object's pose in step between the server and the clients. Two routes:
//  - server route: server code calls SendPositionRotation(); a changed pose goes to every
//    connection whose player object is nearer than `maxDistance`;
//  - owner route: the owning client's pose reaches the server, which applies a changed pose to
//    its copy and relays it to the other clients.
// Copies that their client does not own move smoothly towards the last pose received.
//
// Deliberate differences from a bare relay, each for a reason of its own:
//  - the owner route sends by itself: the owning copy sends its first pose at once, then a
//    changed pose at most once per `sendInterval`. Poses travel on the unreliable channel (a
//    late pose is worth nothing once a newer one exists).
//  - resting resend: an owner at rest sends its pose once a second, and the server relays the
//    copy's pose once a second, so that a lost update heals; a repeated pose does not restart
//    a receiver's smoothing.
//  - relay by distance: the server relays an owner's pose only to connections whose own
//    character (the synchronised object they own) lies within `broadcastDropDistance` plus
//    `relayMargin` of it, found through a grid of the characters; the owner itself and
//    connections without a character get none. Clients still drop what lies
//    `broadcastDropDistance` or more from their own character.
//  - speed bound: the move budget (MoveBudget) bounds the distance over real elapsed time:
//    movement at `moveSpeed` (the fastest a character moves: running and the ladder push-off)
//    times `speedFactor`, up to a small allowance, and drops under gravity. A pose beyond what
//    the budget covers moves the server's copy only as far as the budget reaches, so that a
//    lagging owner catches up and a cheating one gains nothing. Non-finite poses and
//    quaternions far from unit length are dropped.
//  - rescue: a body whose server copy is below `rescueHeight` may be put straight up to at
//    most `rescueLift` above the ground there, as the world's ground height (SetGroundHeight)
//    gives it. Without a ground height there is no rescue.
class MyTransformSync : public NetworkBehaviour {
public:
    // Height of the ground at a point on the map; none where there is no ground.
    using GroundHeight = std::function<std::optional<float>(float x, float z)>;

    MyTransformSync();
    void Configure(const FieldReader& fields) override;
    // The server world's ground, for rescues.
    static void SetGroundHeight(World& world, GroundHeight ground);
    // The server world's ground at (x, z); none without a ground or off the map.
    static std::optional<float> GroundHeightAt(World& world, float x, float z);

    // Server: appends the connections whose own synchronised object (their character) lies
    // nearer than `radius` to `position`, each once, through the grid the relay uses.
    static void ViewersNear(World& world, const Vec3& position, float radius,
                            std::vector<ConnectionId>& out);

    // A pose changed when it moved more than 0.01 units or turned more than 0.1 degree.
    static bool PoseChanged(const Vec3& fromPosition, const Quat& fromRotation,
                            const Vec3& toPosition, const Quat& toRotation);

    // Server: sends the current pose, if it changed since the last send, to every connection
    // whose player object is nearer than `maxDistance` (found through a grid of the player
    // objects, gathered once a frame).
    void SendPositionRotation();

    void TargetUpdatePositionRotation(const Vec3& position, const Quat& rotation);
    void CmdUpdatePositionRotation(const Vec3& position, const Quat& rotation);
    void RpcUpdatePositionRotation(const Vec3& position, const Quat& rotation);

    Transform* currentTransformComponent = nullptr;
    float sendInterval = 0.1f;  // owner route: the shortest time between two changed poses
    float smoothFactor = 0.5f;
    float maxDistance = 1000;
    float broadcastDropDistance = 1200;  // clients drop relayed poses this far from their own
    float relayMargin = 50;              // for the receiver's own movement since its last pose
    float moveSpeed = 4;                 // the character's fastest movement, units per second
    float speedFactor = 1.5f;
    float rescueHeight = -50;  // below it a body may be rescued
    float rescueLift = 10;     // how far above the ground a rescue puts it
    Vec3 lastPosition{0};
    Quat lastRotation = Identity();
    Vec3 targetPosition{0};
    Quat targetRotation = Identity();
    float lerpTime = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    MoveBudget::Limits Limits() const;
    // Whether moving the server's copy from `from` to `to` is a rescue from below the world.
    bool IsRescue(const Vec3& from, const Vec3& to) const;
    // Server: relays the copy's pose to the connections near it.
    void Relay(const Vec3& position, const Quat& rotation);
    void SetTarget(const Vec3& position, const Quat& rotation);
    bool NearLocalCharacter(const Vec3& position) const;

    bool hasTarget = false;
    // Kept at hand: asked every frame.
    const Clock* clock = nullptr;
    bool serverWorld = false;
    // Owner route: the pose last sent and when.
    Vec3 sentPosition{0};
    Quat sentRotation = Identity();
    double sentAt = -1;
    // Server: the owner's move budget, and when a pose was last relayed.
    MoveBudget budget;
    double relayedAt = -1;
};

}  // namespace engine
