#pragma once
#include <cmath>

namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    /// Unit length; the zero vector stays zero.
    Vec3 normalized() const {
        float len = length();
        return len > 0 ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

/// Turns direction `from` toward `to` by at most `maxRadians`, keeping the
/// length of `from`. Opposite directions turn about the up axis.
Vec3 rotateTowards(Vec3 from, Vec3 to, float maxRadians);

/// Unit quaternion. Left-handed, Y up, Z forward; Euler angles in degrees,
/// applied in the order Z, then X, then Y (roll, pitch, yaw).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat fromEuler(Vec3 degrees);
    static Quat angleAxis(float degrees, Vec3 axis);
    /// The rotation whose forward (+Z) is `forward` and whose up is as close
    /// to `up` as it can be. A zero forward gives the identity.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    /// Euler angles in degrees, each read back in 0..360.
    Vec3 euler() const;
    Quat operator*(Quat o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    /// The rotation a share t of the way from a to b along the shorter arc;
    /// t is clamped to 0..1.
    static Quat slerp(Quat a, Quat b, float t);
    bool operator==(const Quat&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace engine
