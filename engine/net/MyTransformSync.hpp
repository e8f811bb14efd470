#pragma once

#include "engine/core/Math.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {

class Transform;

// Keeps an object's pose in step between the server and the clients. Two routes:
//  - server route: server code calls SendPositionRotation(); nearby connections get the pose;
//  - owner route: the owning client sends its pose whenever it changed noticeably (and, while
//    it rests, once a second, so that a lost update heals); the server accepts only finite
//    poses that are not faster than `maxSpeed`, applies them and relays them to every client
//    (and relays the resting pose once a second, for the same reason).
// Copies that their client does not own move smoothly towards the last pose received.
// Poses travel on the unreliable channel.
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
    float sendInterval = 0.1f;  // kept for authored data; poses go out on change
    float smoothFactor = 0.5f;
    float maxDistance = 1000;
    float broadcastDropDistance = 1200;  // clients drop relayed poses this far from their own
    float maxSpeed = 60;                 // server bound of the owner route, units per second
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

private:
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
