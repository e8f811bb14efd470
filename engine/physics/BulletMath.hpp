/*
 * Converts vectors, rotations and poses between the engine's types and Bullet's. The component
 * order matters: btQuaternion's constructor takes w last and Quat's takes it first, so the two
 * cannot be copied across in sequence.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.hpp"

namespace engine {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

inline Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
