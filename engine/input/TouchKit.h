#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

struct Touch;

/// The on-screen kit's common ground: a zone (the screen picture on the same
/// object) and the finger that started in it.
class TouchZone : public Behaviour {
public:
    float tapWindow = 0.3f;  ///< seconds between taps that still count as one series

    void describe(Fields& f) override;
    void update() override;

    bool fingerDown() const { return m_finger >= 0; }
    /// Taps in the current series; 2 or more is a double tap.
    int tapCount() const { return m_tapCount; }
    /// Finger position relative to the zone's centre, each axis in [-1, 1].
    float positionX() const { return m_x; }
    float positionY() const { return m_y; }

protected:
    /// Each frame while the finger is down, with its pixel movement since the last frame.
    virtual void held(const Touch&, float /*dx*/, float /*dy*/) {}
    /// The frame the finger lifts.
    virtual void released() {}
    bool tapWindowOpen() const { return m_sinceTap <= tapWindow; }

private:
    int m_finger = -1;
    float m_lastX = 0, m_lastY = 0;
    float m_x = 0, m_y = 0;
    int m_tapCount = 0;
    float m_sinceTap = 1e9f;
};

/// A touch pad: finger position, tap count; read by the player's movement.
class TouchPad : public TouchZone {
public:
    const char* typeName() const override { return "TouchPad"; }
};

/// The on-screen stick: writes its deflection to two named axes and tells a
/// receiver to walk while held and to stop once no finger is on the screen.
class Joystick : public TouchZone {
public:
    std::string horizontalAxis = "Horizontal", verticalAxis = "Vertical";
    ObjectRef knob;                ///< moved to show the deflection
    float knobTravel = 0.05f;      ///< viewport units at full deflection
    ObjectRef walkReceiver;        ///< object whose components get the two calls
    std::string walkMethod = "walk", stopMethod = "stopwalk";

    const char* typeName() const override { return "Joystick"; }
    void describe(Fields& f) override;
    void update() override;

protected:
    void held(const Touch& t, float dx, float dy) override;
    void released() override;

private:
    void tell(const std::string& method);
    Vec3 m_knobHome;
    bool m_knobHomeKnown = false;
    bool m_stopSent = true;
};

/// A swipe zone: the finger's movement becomes two look axes for one frame.
class LookPad : public TouchZone {
public:
    std::string horizontalAxis = "Mouse X", verticalAxis = "Mouse Y";
    float pixelsToAxis = 0.1f;  ///< axis units per pixel of a 720-high screen

    const char* typeName() const override { return "LookPad"; }
    void describe(Fields& f) override;

protected:
    void held(const Touch& t, float dx, float dy) override;
    void released() override;
};

}  // namespace engine
