/*
 * Builds, combines, blends and reads back rotations as quaternions. In a product a * b, b is
 * applied first; fromEuler() and euler() both depend on that order. Angles are in degrees, except
 * in rotateTowards(), which takes radians. Zero-length axes, directions and quaternions get a
 * fallback result instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

// Brings an angle into 0 up to but not including 360: -90 becomes 270 and 725 becomes 5.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can round a tiny negative up to exactly 360, and keeps the sign of -0.
    return d >= 360.0f || d == 0.0f ? 0.0f : d;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    float len = axis.length();
    if (len == 0) return {};
    float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length here lets callers pass an axis that is not of unit length.
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.length() == 0) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.length() == 0) r = cross(Vec3{0, 0, 1}, f).normalized();  // looking straight up or down
    Vec3 u = cross(f, r);
    // Columns r, u, f of the rotation matrix, turned into a quaternion.
    float trace = r.x + u.y + f.z;
    Quat q;
    // The branches keep the divisor s well above zero by solving first for a large component.
    // Forward (0, 0, -1) with up +Y has trace -1, which would make the first formula divide by
    // zero; the u.y branch instead gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Vec3 rotateTowards(Vec3 from, Vec3 to, float maxRadians) {
    float len = from.length();
    Vec3 a = from.normalized(), b = to.normalized();
    if (len == 0 || b.length() == 0) return from;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    float angle = std::acos(std::fmin(1.0f, std::fmax(-1.0f, dot(a, b))));
    if (angle <= maxRadians) return b * len;
    Vec3 axis = cross(a, b);
    if (axis.length() < 1e-6f) axis = {0, 1, 0};
    return Quat::angleAxis(maxRadians * kRadToDeg, axis).rotate(a) * len;
}

Quat Quat::fromEuler(Vec3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::euler() const {
    // Inverse of yaw * pitch * roll.
    float sinPitch = 2.0f * (w * x - y * z);
    float pitch, yaw, roll;
    // Near straight up or down, yaw and roll turn about the same line, so the whole turn is given
    // to yaw. The threshold also keeps asin away from inputs rounded beyond 1.
    if (std::fabs(sinPitch) >= 0.99999f) {
        pitch = std::copysign(90.0f, sinPitch);
        yaw = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        roll = 0;
    } else {
        pitch = std::asin(sinPitch) * kRadToDeg;
        yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees(pitch), wrapDegrees(yaw), wrapDegrees(roll)};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) with fewer multiplications, but only for a unit quaternion.
Vec3 Quat::rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0) return {};
    return {x / len, y / len, z / len, w / len};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; take the one that turns the short way.
    if (cosAngle < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosAngle = -cosAngle;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal rotations sin(angle) approaches zero, so the linear weights stay and
    // normalizing corrects the length. For rotations 90 degrees apart and t = 0.5, angle is 45
    // degrees and both weights are about 0.541.
    if (cosAngle < 0.9995f) {
        float angle = std::acos(cosAngle);
        float s = std::sin(angle);
        wa = std::sin(wa * angle) / s;
        wb = std::sin(wb * angle) / s;
    }
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
}

}  // namespace engine
