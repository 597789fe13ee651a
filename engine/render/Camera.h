#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// A view into the scene; the first active camera draws.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;      ///< vertical, degrees
    float nearClipPlane = 0.05f; ///< metres
    float farClipPlane = 35;     ///< metres; the view distance

    const char* typeName() const override { return "Camera"; }
    void describe(Fields& f) override {
        f("fieldOfView", fieldOfView);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
    }
};

}  // namespace engine
