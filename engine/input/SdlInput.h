#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class Input;
class World;

/// Feeds SDL's events into the engine's Input, once per frame before the
/// world's frame runs:
///  - fingers on a touch screen are touches (pixels, origin bottom left);
///  - the left mouse button is a touch too: down begins it, moving while
///    down moves it, up ends it (finger id 0 unless a finger holds that);
///  - W A S D and the arrow keys set "Horizontal" and "Vertical" to -1, 0 or
///    1, written only when one of those keys goes down or up, so values a
///    script or the on-screen stick set are left alone otherwise;
///  - moving the mouse with the right button held sets "Mouse X" and
///    "Mouse Y" to that frame's movement (up is positive), then 0 once
///    the button is up and the mouse still;
///  - key taps (below) press on-screen buttons;
///  - a resized window changes the input's screen size; closing it asks to quit.
/// Device tilt stays zero. Mouse rows count from the top in SDL and are
/// flipped to the last pixel row: y = screenHeight - 1 - mouseY.
class SdlInput {
public:
    /// A key that holds a finger on the centre of an on-screen button while
    /// it is down: the first of `pictures` (object names or paths, as
    /// scripts name them) that is on an active object with an enabled
    /// Graphic when the key goes down. `key` is an SDL key name ("Space",
    /// "C", "Escape", "Return").
    struct KeyTap {
        std::string key;
        std::vector<std::string> pictures;
    };
    /// Escape: in the house the options button or the menu's close button,
    /// in the menus the back or close button of the screen shown; C: crouch;
    /// E and F: the centre dot (use what is in sight); Space: the bed buttons.
    static std::vector<KeyTap> defaultKeyTaps();

    explicit SdlInput(Input& input);

    /// Replaces the key taps; false, keeping the old ones, when a key name is unknown.
    bool setKeyTaps(const std::vector<KeyTap>& taps, std::string& error);
    const std::vector<KeyTap>& keyTaps() const { return m_taps; }

    /// Reads every waiting SDL event, then finishes the frame's events.
    void pump(World& world);
    /// One event. pump() calls it; tests may feed events straight in.
    void handle(const SDL_Event& event, World& world);
    /// Writes the frame's mouse look; call once after the frame's events.
    void finishEvents();

    bool quitRequested() const { return m_quit; }

    /// Axis units per mouse pixel on a 720-high window, as the on-screen look pad.
    float lookPixelsToAxis = 0.1f;
    /// When the window loses focus, the first shown of these is tapped (the
    /// house's options button, which pauses the game).
    std::vector<std::string> focusLostTaps{"OptionButton"};
    /// Sees every event first (the developer overlay); true keeps it from the game.
    std::function<bool(const SDL_Event&)> eventFilter;
    /// Hide and hold the pointer while the right button looks around, so a
    /// long drag never stops at the screen's edge.
    bool capturePointerWhileLooking = true;

private:
    int takeFinger();
    void releaseFinger(int id);
    void releaseAll(World& world);
    void updateAxis(bool horizontal);
    void keyTap(std::int32_t keycode, bool down, World& world);
    /// A finger that lands on the first shown of these pictures and lifts before the next frame.
    void tapFirstShown(const std::vector<std::string>& pictures, World& world);

    Input& m_input;
    std::vector<KeyTap> m_taps;
    std::map<std::int32_t, std::size_t> m_tapOfKey;  // SDL keycode -> index into m_taps
    struct Held {
        int finger;
        float x, y;
    };
    std::map<std::int32_t, Held> m_tapsDown;        // by keycode
    std::map<std::int64_t, Held> m_fingers;         // by SDL finger id
    std::set<int> m_fingersInUse, m_releasedThisFrame;
    int m_mouseFinger = -1;
    float m_mouseX = 0, m_mouseY = 0;  // the mouse touch's last position
    std::set<int> m_moveKeys;                        // scancodes held
    bool m_lookHeld = false, m_lookInvolved = false;
    float m_lookDx = 0, m_lookDy = 0;
    bool m_quit = false;
};

}  // namespace engine
