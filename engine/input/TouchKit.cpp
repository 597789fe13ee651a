/*
 * Tracks one finger per on-screen zone and turns its movement into input axes. TouchZone::update
 * claims a touch that begins inside the zone's picture, calls held for it, and calls released once
 * it ends or is cancelled. Joystick and LookPad write their two axes in those calls, and
 * Joystick::update then relies on the fresh finger state to send walk or stop.
 */
#include "engine/input/TouchKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldAccess.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TouchZone::describe(Fields& f) { f("tapWindow", tapWindow); }

void TouchZone::update() {
    const Input& in = world().input();
    auto* zone = object().getComponent<Graphic>();
    if (!zone) return;
    ScreenRect r = zone->screenRect(in.screenWidth, in.screenHeight);
    m_sinceTap += world().time().unscaledDeltaTime;

    for (const Touch& t : in.touches()) {
        if (m_finger < 0 && t.phase == TouchPhase::Began && r.contains(t.x, t.y)) {
            m_finger = t.fingerId;
            // Measured from press to press: with a 0.3 s window, a press 0.2 s after the last
            // makes 2, one after 0.5 s starts again at 1.
            m_tapCount = m_sinceTap <= tapWindow ? m_tapCount + 1 : 1;
            m_sinceTap = 0;
            m_lastX = t.x;
            m_lastY = t.y;
        }
        if (t.fingerId != m_finger) continue;
        // Half the shorter side is full deflection: in a 200 x 100 zone, 25 pixels off centre
        // gives 0.5 and 50 or more gives 1.
        float half = std::max(1.0f, std::min(r.w, r.h) / 2);
        m_x = std::clamp((t.x - (r.x + r.w / 2)) / half, -1.0f, 1.0f);
        m_y = std::clamp((t.y - (r.y + r.h / 2)) / half, -1.0f, 1.0f);
        // Runs before the end check, so on the last frame released has the final word on the axes.
        held(t, t.x - m_lastX, t.y - m_lastY);
        m_lastX = t.x;
        m_lastY = t.y;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            m_finger = -1;
            m_x = m_y = 0;
            released();
        }
    }
    if (m_sinceTap > tapWindow && m_finger < 0) m_tapCount = 0;
}

void Joystick::describe(Fields& f) {
    TouchZone::describe(f);
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("knob", knob);
    f("knobTravel", knobTravel);
    f("walkReceiver", walkReceiver);
    f("walkMethod", walkMethod);
    f("stopMethod", stopMethod);
}

void Joystick::tell(const std::string& method) {
    if (!walkReceiver) return;
    for (auto& c : walkReceiver->components())
        if (c->activeAndEnabled()) callMethod(*c, method);
}

void Joystick::update() {
    TouchZone::update();
    if (fingerDown() || tapWindowOpen()) {
        tell(walkMethod);
        m_stopSent = false;
    } else if (!m_stopSent && world().input().touchCount() == 0) {
        // Sent once per walk, and only after the tap window has closed and no touch is left.
        tell(stopMethod);
        m_stopSent = true;
    }
}

void Joystick::held(const Touch&, float, float) {
    // The deflection is a unit disc, so a diagonal is not faster than straight on.
    float x = positionX(), y = positionY();
    float len = std::sqrt(x * x + y * y);
    if (len > 1) x /= len, y /= len;
    world().input().setAxis(horizontalAxis, x);
    world().input().setAxis(verticalAxis, y);
    if (auto* k = knob.get()) {
        // Home is read before the knob is first moved; later it would include the deflection.
        if (!m_knobHomeKnown) m_knobHome = k->localPosition(), m_knobHomeKnown = true;
        k->setLocalPosition(m_knobHome + Vec3{x * knobTravel, y * knobTravel, 0});
    }
}

void Joystick::released() {
    world().input().setAxis(horizontalAxis, 0);
    world().input().setAxis(verticalAxis, 0);
    if (auto* k = knob.get(); k && m_knobHomeKnown) k->setLocalPosition(m_knobHome);
}

void LookPad::describe(Fields& f) {
    TouchZone::describe(f);
    f("horizontalAxis", horizontalAxis);
    f("verticalAxis", verticalAxis);
    f("pixelsToAxis", pixelsToAxis);
}

void LookPad::held(const Touch&, float dx, float dy) {
    // Makes a swipe independent of resolution: 10 pixels on a 1440-high screen count like 5 on a
    // 720-high one.
    float scale = pixelsToAxis * Graphic::kReferenceHeight / static_cast<float>(std::max(1, world().input().screenHeight));
    world().input().setAxis(horizontalAxis, dx * scale);
    world().input().setAxis(verticalAxis, dy * scale);
}

void LookPad::released() {
    world().input().setAxis(horizontalAxis, 0);
    world().input().setAxis(verticalAxis, 0);
}

}  // namespace engine
