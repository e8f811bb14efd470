#pragma once

#include <limits>

#include "engine/core/Math.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {

class Transform;

// Keeps an object's pose in step between the server and the clients. Two routes:
//  - server route: server code calls SendPositionRotation(); nearby connections get the pose;
//  - owner route: the owning client sends its first pose at once, then, while the pose changes
//    noticeably, at most once per `sendInterval` (and, while it rests, once a second, so that a
//    lost update heals); the server accepts only finite poses that are not faster than
//    `maxSpeed` (`maxFallSpeed` for the drop of a fall), or the rescue of a body below
//    `rescueHeight` (see below), applies them and relays them to every client (and relays the
//    resting pose once a second, for the same reason).
// Copies that their client does not own move smoothly towards the last pose received; the
// interval lets each arrival's smoothing close most of the way before the next one restarts it.
// Poses travel on the unreliable channel.
//
// The rescue: an owner whose body fell below `rescueHeight` puts it back on the ground, far
// above. The server accepts such a jump when the body could have reached a point below
// `rescueHeight` under the speed bound (from its own copy) and the new pose stands straight
// above that point, no higher than `rescueCeiling` (the highest ground of the map plus the
// rescue's lift). Nothing else may jump: the server has no ground of its own to check against.
class MyTransformSync : public NetworkBehaviour {
public:
    MyTransformSync();
    void Configure(const FieldReader& fields) override;

    // A pose changed when it moved more than 0.01 units or turned more than 0.1 degree.
    static bool PoseChanged(const Vec3& fromPosition, const Quat& fromRotation,
                            const Vec3& toPosition, const Quat& toRotation);

    // Server: sends the current pose, if it changed since the last send, to every connection
    // whose player object is nearer than `maxDistance`.
    void SendPositionRotation();

    void TargetUpdatePositionRotation(const Vec3& position, const Quat& rotation);
    void CmdUpdatePositionRotation(const Vec3& position, const Quat& rotation);
    void RpcUpdatePositionRotation(const Vec3& position, const Quat& rotation);

    Transform* currentTransformComponent = nullptr;
    float sendInterval = 0.1f;  // owner route: the shortest time between two changed poses
    float smoothFactor = 0.5f;
    float maxDistance = 1000;
    float broadcastDropDistance = 1200;  // clients drop relayed poses this far from their own
    float maxSpeed = 60;                 // server bound of the owner route, units per second
    float maxFallSpeed = 120;            // the same for the downward part of a move
    float rescueHeight = -50;            // below it a body may be rescued
    float rescueCeiling = -std::numeric_limits<float>::infinity();  // unset: no rescue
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
    // Whether the owner may move the server's copy from `from` to `to` after `gap` seconds: under
    // the speed bounds, or as a rescue.
    bool WithinSpeed(const Vec3& from, const Vec3& to, double gap) const;
    bool Reachable(const Vec3& from, const Vec3& to, double gap) const;
    void SetTarget(const Vec3& position, const Quat& rotation);
    bool NearLocalCharacter(const Vec3& position) const;

    bool hasTarget = false;
    // Owner route: the pose last sent and when.
    Vec3 sentPosition{0};
    Quat sentRotation = Identity();
    double sentAt = -1;
    // Server: when the last owner pose was accepted and relayed.
    double acceptedAt = -1;
    double relayedAt = -1;
};

}  // namespace engine
