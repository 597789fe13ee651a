#pragma once
#include "engine/core/Math.h"

namespace engine {

class Camera;

/// A half-line from `origin` along unit `direction`.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

/// The ray from a camera through a screen pixel: (0, 0) is the bottom-left
/// corner, (screenW, screenH) the top-right. It starts on the near clip plane.
/// Screen sizes below 1 pixel count as 1.
Ray screenPointToRay(const Camera& camera, float px, float py, int screenW, int screenH);

/// A world point in the camera's viewport: x and y run 0..1 across the view
/// (bottom-left origin), z is the depth in metres in front of the camera.
Vec3 worldToViewportPoint(const Camera& camera, Vec3 world, int screenW, int screenH);

}  // namespace engine
