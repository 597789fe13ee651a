/*
 * Converts between screen positions and world space for a perspective camera, in both directions
 * from the same half-height of the view at one metre.
 */
#include "engine/physics/Ray.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// fieldOfView is the full vertical angle in degrees: 60 gives tan(30°), about 0.577 metres.
float halfHeightAtOneMetre(const Camera& camera) {
    return std::tan(camera.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
}
}  // namespace

Ray screenPointToRay(const Camera& camera, float px, float py, int screenW, int screenH) {
    float w = static_cast<float>(std::max(screenW, 1));
    float h = static_cast<float>(std::max(screenH, 1));
    float halfHeight = halfHeightAtOneMetre(camera);
    // The point on the plane one metre in front of the camera, in its frame.
    Vec3 local{(2 * px / w - 1) * halfHeight * (w / h), (2 * py / h - 1) * halfHeight, 1};
    const Object& o = camera.object();
    Quat rotation = o.rotation();
    Vec3 dir = rotation.rotate(local);
    float len = dir.length();
    // local.z is 1, so scaling by nearClipPlane puts the origin on the near plane itself, not that
    // far along the slanted ray.
    return {o.position() + rotation.rotate(local * camera.nearClipPlane), dir * (1.0f / len)};
}

Vec3 worldToViewportPoint(const Camera& camera, Vec3 world, int screenW, int screenH) {
    float aspect = static_cast<float>(std::max(screenW, 1)) / static_cast<float>(std::max(screenH, 1));
    const Object& o = camera.object();
    Vec3 local = o.rotation().inverse().rotate(world - o.position());
    // A point level with the camera has no projection and would divide by zero. Points behind it
    // give a negative z with x and y mirrored, so check z before using them.
    if (local.z == 0) return {0.5f, 0.5f, 0};
    float halfHeight = halfHeightAtOneMetre(camera);
    float x = local.x / (local.z * halfHeight * aspect);
    float y = local.y / (local.z * halfHeight);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

}  // namespace engine
