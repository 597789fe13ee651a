/*
 * Turns SDL events into touches, movement axes and look axes on an Input. pump drains the SDL
 * queue through handle, then finishEvents turns the mouse travel summed over those events into one
 * pair of look values and frees the finger ids released meanwhile. The left mouse button, real
 * fingers and keys that press on-screen pictures all take their ids from takeFinger, so they can
 * be held together without clashing. What is held is remembered per source, so a release finds the
 * finger it belongs to, and losing the window's focus lets go of everything.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Movement keys by position, so W A S D sit under the same fingers on any layout.
struct MoveKey {
    SDL_Scancode code;
    bool horizontal;
    float value;
};
constexpr MoveKey kMoveKeys[] = {
    {SDL_SCANCODE_W, false, 1}, {SDL_SCANCODE_UP, false, 1},     {SDL_SCANCODE_S, false, -1},
    {SDL_SCANCODE_DOWN, false, -1}, {SDL_SCANCODE_A, true, -1},  {SDL_SCANCODE_LEFT, true, -1},
    {SDL_SCANCODE_D, true, 1},  {SDL_SCANCODE_RIGHT, true, 1},
};

const MoveKey* moveKey(SDL_Scancode code) {
    for (const MoveKey& k : kMoveKeys)
        if (k.code == code) return &k;
    return nullptr;
}

// The picture a key presses: the named object's own, else its first shown child's.
const Graphic* shownPicture(const Object* o) {
    // An inactive object ends the search before its children are tried. Only direct children are
    // looked at, not deeper ones.
    if (!o || !o->active()) return nullptr;
    if (auto* g = o->getComponent<Graphic>(); g && g->enabled()) return g;
    for (const Object* child : o->children())
        if (auto* g = child->active() ? child->getComponent<Graphic>() : nullptr; g && g->enabled()) return g;
    return nullptr;
}

}  // namespace

// The pictures of a key are in order of preference: keyTap presses the first one shown and leaves
// the others alone.
std::vector<SdlInput::KeyTap> SdlInput::defaultKeyTaps() {
    return {
        {"Escape",
         {"CloseOptionMenu", "OptionButton", "allButtons/difficultyMenu/BackButton",
          "allButtons/OptionsMenu/CloseButton", "allButtons/HelpMenu/HelpBackButton"}},
        {"C", {"CrouchButtonParent"}},
        {"E", {"MittPrick"}},
        {"F", {"MittPrick"}},
        {"Space", {"AllBedButtons"}},
    };
}

SdlInput::SdlInput(Input& input) : m_input(input) {
    std::string unused;
    setKeyTaps(defaultKeyTaps(), unused);
}

// The new map is built aside and put in place only when each key name is known, so an error leaves
// the old taps in force. A key listed twice keeps its last entry.
bool SdlInput::setKeyTaps(const std::vector<KeyTap>& taps, std::string& error) {
    std::map<std::int32_t, std::size_t> byKey;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        SDL_Keycode k = SDL_GetKeyFromName(taps[i].key.c_str());
        if (k == SDLK_UNKNOWN) {
            error = "unknown key \"" + taps[i].key + "\" (SDL key names: Space, Escape, Return, C, F1, ...)";
            return false;
        }
        // An index into the list, so m_taps and m_tapOfKey must be replaced together.
        byKey[k] = i;
    }
    m_taps = taps;
    m_tapOfKey = std::move(byKey);
    return true;
}

// Gives the lowest id that is neither held nor released since the last finishEvents. With 0 and 2
// held and 1 just released, the result is 3.
int SdlInput::takeFinger() {
    int id = 0;
    while (m_fingersInUse.count(id) || m_releasedThisFrame.count(id)) ++id;
    m_fingersInUse.insert(id);
    return id;
}

void SdlInput::releaseFinger(int id) {
    m_fingersInUse.erase(id);
    // Not reused before the next frame: a new Began would hide this Ended.
    m_releasedThisFrame.insert(id);
}

void SdlInput::pump(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, world);
    finishEvents();
}

// Works the axis out afresh from the keys still held: W and S cancel to 0, W and Up sum to 2 and
// clamp to 1, and letting go of Up then leaves W's 1.
void SdlInput::updateAxis(bool horizontal) {
    float v = 0;
    for (const MoveKey& k : kMoveKeys)
        if (k.horizontal == horizontal && m_moveKeys.count(k.code)) v += k.value;
    m_input.setAxis(horizontal ? "Horizontal" : "Vertical", std::clamp(v, -1.0f, 1.0f));
}

// The picture is looked up only on the press. The release reuses the stored finger and position,
// so it ends the same touch even if the picture has moved or gone.
void SdlInput::keyTap(std::int32_t keycode, bool down, World& world) {
    auto it = m_tapOfKey.find(keycode);
    if (it == m_tapOfKey.end()) return;
    if (!down) {
        auto held = m_tapsDown.find(keycode);
        if (held == m_tapsDown.end()) return;
        m_input.feedTouch(held->second.finger, TouchPhase::Ended, held->second.x, held->second.y);
        releaseFinger(held->second.finger);
        m_tapsDown.erase(held);
        return;
    }
    // A key already holding a finger must not take a second one, as the first would then never be
    // released.
    if (m_tapsDown.count(keycode)) return;
    for (const std::string& name : m_taps[it->second].pictures) {
        const Graphic* g = shownPicture(world.findAny(name));
        if (!g) continue;
        ScreenRect r = g->screenRect(m_input.screenWidth, m_input.screenHeight);
        Held h{takeFinger(), r.x + r.w / 2, r.y + r.h / 2};
        m_input.feedTouch(h.finger, TouchPhase::Began, h.x, h.y);
        m_tapsDown[keycode] = h;
        return;
    }
}

// Began and Ended are queued together; Input::beginFrame holds the Ended back a frame, so both
// phases are seen.
void SdlInput::tapFirstShown(const std::vector<std::string>& pictures, World& world) {
    for (const std::string& name : pictures) {
        const Graphic* g = shownPicture(world.findAny(name));
        if (!g) continue;
        ScreenRect r = g->screenRect(m_input.screenWidth, m_input.screenHeight);
        int finger = takeFinger();
        m_input.feedTouch(finger, TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        m_input.feedTouch(finger, TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        releaseFinger(finger);
        return;
    }
}

// Once focus is lost the matching releases may not arrive, so they are made up here. One that does
// arrive later finds nothing held and feeds no touch.
void SdlInput::releaseAll(World& world) {
    if (m_mouseFinger >= 0) {
        m_input.feedTouch(m_mouseFinger, TouchPhase::Ended, m_mouseX, m_mouseY);
        releaseFinger(m_mouseFinger);
        m_mouseFinger = -1;
    }
    for (auto& [sdlId, f] : m_fingers) {
        m_input.feedTouch(f.finger, TouchPhase::Canceled, f.x, f.y);
        releaseFinger(f.finger);
    }
    m_fingers.clear();
    while (!m_tapsDown.empty()) keyTap(m_tapsDown.begin()->first, false, world);
    // Skipped when no movement key is held, so axes set in some other way keep their values.
    if (!m_moveKeys.empty()) {
        m_moveKeys.clear();
        updateAxis(true);
        updateAxis(false);
    }
    // m_lookInvolved stays set, so the next finishEvents still brings the look axes back to 0.
    if (m_lookHeld) {
        m_lookHeld = false;
        if (capturePointerWhileLooking) SDL_SetRelativeMouseMode(SDL_FALSE);
    }
}

void SdlInput::handle(const SDL_Event& e, World& world) {
    // An event the filter claims goes no further, not even a quit or a release.
    if (eventFilter && eventFilter(e)) return;
    const float w = static_cast<float>(m_input.screenWidth), h = static_cast<float>(m_input.screenHeight);
    // SDL counts pixel rows down from the top, Input up from the bottom: at height 720, row 0
    // becomes 719 and row 719 becomes 0.
    auto flipY = [&](int y) { return h - 1 - static_cast<float>(y); };
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                m_input.screenWidth = std::max(1, e.window.data1);
                m_input.screenHeight = std::max(1, e.window.data2);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                m_quit = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                releaseAll(world);
                tapFirstShown(focusLostTaps, world);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, already seen as one
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseFinger < 0) {
                m_mouseFinger = takeFinger();
                m_mouseX = static_cast<float>(e.button.x);
                m_mouseY = flipY(e.button.y);
                m_input.feedTouch(m_mouseFinger, TouchPhase::Began, m_mouseX, m_mouseY);
            } else if (e.button.button == SDL_BUTTON_RIGHT && !m_lookHeld) {
                m_lookHeld = m_lookInvolved = true;
                if (capturePointerWhileLooking) SDL_SetRelativeMouseMode(SDL_TRUE);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseFinger >= 0) {
                m_mouseX = static_cast<float>(e.button.x);
                m_mouseY = flipY(e.button.y);
                m_input.feedTouch(m_mouseFinger, TouchPhase::Ended, m_mouseX, m_mouseY);
                releaseFinger(m_mouseFinger);
                m_mouseFinger = -1;
            } else if (e.button.button == SDL_BUTTON_RIGHT && m_lookHeld) {
                m_lookHeld = false;
                if (capturePointerWhileLooking) SDL_SetRelativeMouseMode(SDL_FALSE);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // While looking, a pressed mouse finger stays where it is and the motion goes to the
            // look axes instead.
            if (m_mouseFinger >= 0 && !m_lookHeld) {
                m_mouseX = static_cast<float>(e.motion.x);
                m_mouseY = flipY(e.motion.y);
                m_input.feedTouch(m_mouseFinger, TouchPhase::Moved, m_mouseX, m_mouseY);
            }
            if (m_lookHeld) {
                // Several motions can arrive in one pump, so they are summed: 5 and 3 pixels count
                // as 8.
                m_lookDx += static_cast<float>(e.motion.xrel);
                m_lookDy += static_cast<float>(e.motion.yrel);
            }
            break;
        case SDL_FINGERDOWN: {
            if (m_fingers.count(e.tfinger.fingerId)) break;
            // SDL gives finger positions as fractions of the window, y downwards: 0.25 at height
            // 720 becomes 540.
            Held f{takeFinger(), e.tfinger.x * w, (1 - e.tfinger.y) * h};
            m_fingers[e.tfinger.fingerId] = f;
            m_input.feedTouch(f.finger, TouchPhase::Began, f.x, f.y);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = m_fingers.find(e.tfinger.fingerId);
            if (it == m_fingers.end()) break;
            // A reference into the map, so the entry may be erased only after its last use.
            Held& f = it->second;
            f.x = e.tfinger.x * w;
            f.y = (1 - e.tfinger.y) * h;
            bool up = e.type == SDL_FINGERUP;
            m_input.feedTouch(f.finger, up ? TouchPhase::Ended : TouchPhase::Moved, f.x, f.y);
            if (up) {
                releaseFinger(f.finger);
                m_fingers.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (const MoveKey* k = moveKey(e.key.keysym.scancode)) {
                if (down) m_moveKeys.insert(k->code);
                else m_moveKeys.erase(k->code);
                updateAxis(k->horizontal);
            }
            // A movement key comes here too, so one key can both move and press a picture. Taps go
            // by the key's meaning in the layout, not by its position.
            keyTap(e.key.keysym.sym, down, world);
            break;
        }
        default: break;
    }
}

// Call it once after the frame's last event. The look axes are written while looking and until one
// pair of zeros has gone out: travel in the frame the button is released gives a value, the next
// frame gives 0, and from then on the axes are left alone.
void SdlInput::finishEvents() {
    if (m_lookHeld || m_lookInvolved) {
        // Scales travel to the reference height: in a window twice as high, the same pixels give
        // half the value.
        float scale = lookPixelsToAxis * Graphic::kReferenceHeight / static_cast<float>(std::max(1, m_input.screenHeight));
        // SDL's y travel grows downwards, so it is negated to make up positive.
        float x = m_lookDx * scale, y = -m_lookDy * scale;
        m_input.setAxis("Mouse X", x);
        m_input.setAxis("Mouse Y", y);
        m_lookInvolved = m_lookHeld || x != 0 || y != 0;
    }
    m_lookDx = m_lookDy = 0;
    m_releasedThisFrame.clear();
}

}  // namespace engine
