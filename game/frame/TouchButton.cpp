/*
 * Turns this frame's touches on a button's own picture into counts, a release action or a hold.
 * Nothing is remembered here: the press and hold flags belong to the caller, so the same ones must
 * be passed every frame.
 */
#include "game/frame/TouchButton.h"

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ButtonClicks.h"

namespace touchButton {
namespace {
constexpr engine::Vec3 kReleased{-0.28f, 0, 2};
constexpr engine::Vec3 kPressed{-0.25f, 0, 2};

bool hits(const engine::Behaviour& button, const engine::Touch& t) {
    auto* picture = button.object().getComponent<engine::Graphic>();
    const engine::Input& in = button.world().input();
    return picture && picture->hitTest(t.x, t.y, in.screenWidth, in.screenHeight);
}
}  // namespace

int touchesOn(const engine::Behaviour& button, engine::TouchPhase phase) {
    int n = 0;
    for (const engine::Touch& t : button.world().input().touches())
        if (t.phase == phase && hits(button, t)) ++n;
    return n;
}

bool pressedOffsetFrame(engine::Behaviour& button, PressedOffset s, ButtonClicks* clicks) {
    engine::Object& o = button.object();
    const auto& touches = button.world().input().touches();
    if (!touches.empty()) {
        // Only the first listed touch counts; a second finger on the button is ignored.
        if (hits(button, touches.front())) {
            s.buttonPressed = true;
            o.setLocalPosition({kPressed.x, s.y, kPressed.z});
            if (!s.buttonsounds) {
                s.buttonsounds = true;
                if (clicks) clicks->clickButton();
            }
        } else {
            o.setLocalPosition({kReleased.x, s.y, kReleased.z});
            s.buttonPressed = false;
            s.buttonsounds = false;
        }
        return false;
    }
    // With no touches left, the action runs once, and only if the finger was still on the button
    // when last seen, since sliding off clears the flag.
    if (!s.buttonPressed) return false;
    o.setLocalPosition({kReleased.x, s.y, kReleased.z});
    s.buttonPressed = false;
    // If kept, the next press is silent unless a touch off the button clears the flag first.
    if (s.clearSoundsOnRelease) s.buttonsounds = false;
    return true;
}

int holdFrame(const engine::Behaviour& button, bool& hold) {
    int releases = 0;
    bool fingerOn = false;
    for (const engine::Touch& t : button.world().input().touches()) {
        const bool on = hits(button, t);
        // A moving finger keeps a hold going but cannot start one.
        if (t.phase == engine::TouchPhase::Stationary && on) {
            hold = true;
        } else if (t.phase == engine::TouchPhase::Ended && on) {
            hold = false;
            ++releases;
        }
        fingerOn = fingerOn || (on && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled);
    }
    // A finger that slid off or lifted elsewhere no longer holds it.
    if (!fingerOn) hold = false;
    return releases;
}

}  // namespace touchButton
