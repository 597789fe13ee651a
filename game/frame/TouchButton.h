#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

class ButtonClicks;

/// The four ways a touch button reads the screen. Every button hit-tests the
/// screen picture on its own object; a button without one never fires.
namespace touchButton {

/// Touches in this phase on the button's picture this frame (ended touches
/// count however they began; two fingers lifting at once count twice).
int touchesOn(const engine::Behaviour& button, engine::TouchPhase phase);

/// Pressed-offset state of one button.
struct PressedOffset {
    bool& buttonPressed;
    bool& buttonsounds;
    float y;                           ///< fixed height of this button
    bool clearSoundsOnRelease = false; ///< quit and more-games clear it; play and options keep it
};
/// One frame of a pressed-offset button, moving it to show the press.
/// True when the release action should run now.
bool pressedOffsetFrame(engine::Behaviour& button, PressedOffset state, ButtonClicks* clicks);

/// One frame of a hold button. Sets hold while a still finger is on it and
/// clears it once no finger is down on it (lifted anywhere, or slid off);
/// returns how many releases on it should run their action.
int holdFrame(const engine::Behaviour& button, bool& hold);

}  // namespace touchButton
