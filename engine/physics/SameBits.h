#pragma once
// Only the physics sources include this: it names Bullet types.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btTransform.h>

#include <cstring>

#include "engine/core/Math.h"

namespace engine {

/// Bit for bit, padding aside: a sign of zero or a rounding may change what
/// Bullet works out from a value, so only the very same value may be taken
/// to give the very same result.
inline bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}
inline bool sameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameBits(const btTransform& a, const btTransform& b) {
    return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
           sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}
inline bool sameBits(const btDbvtVolume& a, const btDbvtVolume& b) {
    return sameBits(a.Mins(), b.Mins()) && sameBits(a.Maxs(), b.Maxs());
}
inline bool sameBits(const Vec3& a, const Vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

}  // namespace engine
