// SDL events into the engine's input, fed straight in: no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to SdlInput and reads what arrives in the engine's Input. The helpers
// fill in one SDL_Event each and pass it through send() to sdl.handle(), after which frame()
// closes the frame's events and runs the world. Key axes, window size and the quit flag can be
// read straight after an event, while touches and mouse look are read after frame(). The
// references and sdl all hang on rt, so rt stays the first member.
struct Desk {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    Input& input = rt.input();
    SdlInput sdl{input};

    // There is no window here whose pointer could be captured, so the right-drag test runs with
    // capturing switched off.
    Desk() { sdl.capturePointerWhileLooking = false; }

    void send(const SDL_Event& e) { sdl.handle(e, world); }
    // Ends the frame's events and runs the frame, as the app's loop does.
    void frame() {
        // This has to come after the frame's last event and before the world runs, so that the
        // world sees the finished touches and look axes of this frame.
        sdl.finishEvents();
        world.frame(World::kHeadlessFrame);
    }
    // Takes pixels as SDL counts them, with y growing downwards from the top row; the expected
    // touches count from the bottom.
    void mouse(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    // The relative movement is given separately from the position, because the look axes are
    // computed from dx and dy, while a dragged touch follows x and y.
    void motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        send(e);
    }
    // The movement keys work by scancode alone, so those tests leave sym unknown; the tests of
    // tapped pictures pass both.
    void key(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        send(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, measured from the top
    // left, not in pixels.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    void window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        send(e);
    }
    // Makes a 100 by 100 picture whose insets count from the bottom left, so a tap on its centre
    // lands at inset + 50: insets of 1180 and 630 give 1230 and 680.
    Graphic* button(const char* name, float x, float y, Object* parent = nullptr) {
        Object* o = world.createObject(name, parent);
        auto* g = o->addComponent<ScreenPicture>();
        g->insetX = x;
        g->insetY = y;
        g->width = g->height = 100;
        return g;
    }
    // Looks a touch up by the engine's finger id, not SDL's. It returns null when there is none,
    // which expectTouch reports as a failure.
    const Touch* touch(int finger) const {
        for (const Touch& t : input.touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
};

// The assertion on null leaves only this helper, so the calling test carries on with its next
// step.
void expectTouch(const Touch* t, TouchPhase phase, float x, float y, const char* what) {
    ASSERT_NE(t, nullptr) << what;
    EXPECT_EQ(t->phase, phase) << what;
    EXPECT_FLOAT_EQ(t->x, x) << what;
    EXPECT_FLOAT_EQ(t->y, y) << what;
}

}  // namespace

TEST(SdlInput, TheLeftButtonIsATouchCountedFromTheBottomRow) {
    Desk d;
    d.motion(10, 10, 1, 1);
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 0) << "moving without a button touches nothing";
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20);
    d.frame();
    // The window starts out 720 rows high, so row 20 from the top is 719 - 20 = 699 from the
    // bottom.
    expectTouch(d.touch(0), TouchPhase::Began, 100, 699, "down");
    d.motion(150, 30, 50, 10);
    d.frame();
    expectTouch(d.touch(0), TouchPhase::Moved, 150, 689, "dragged");
    d.frame();
    expectTouch(d.touch(0), TouchPhase::Stationary, 150, 689, "held still");
    d.mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 30);
    d.frame();
    expectTouch(d.touch(0), TouchPhase::Ended, 150, 689, "up");
    // An ended touch is visible for exactly one frame and is gone in the next.
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 0);
}

TEST(SdlInput, MovementKeysWriteTheirAxisOnlyWhenTheyChange) {
    struct Case {
        SDL_Scancode code;
        const char* axis;
        const char* other;
        float value;
    } cases[] = {
        {SDL_SCANCODE_W, "Vertical", "Horizontal", 1},    {SDL_SCANCODE_UP, "Vertical", "Horizontal", 1},
        {SDL_SCANCODE_S, "Vertical", "Horizontal", -1},   {SDL_SCANCODE_DOWN, "Vertical", "Horizontal", -1},
        {SDL_SCANCODE_A, "Horizontal", "Vertical", -1},   {SDL_SCANCODE_LEFT, "Horizontal", "Vertical", -1},
        {SDL_SCANCODE_D, "Horizontal", "Vertical", 1},    {SDL_SCANCODE_RIGHT, "Horizontal", "Vertical", 1},
    };
    for (const Case& c : cases) {
        Desk d;
        // The value 0.3 is one no key writes, so it shows whether the keyboard code has touched an
        // axis.
        d.input.setAxis(c.axis, 0.3f);  // as a script or the on-screen stick would
        d.input.setAxis(c.other, 0.3f);
        d.frame();
        EXPECT_FLOAT_EQ(d.input.axis(c.axis), 0.3f) << "no key changed";
        d.key(SDL_KEYDOWN, c.code);
        d.frame();
        EXPECT_FLOAT_EQ(d.input.axis(c.axis), c.value) << c.axis;
        EXPECT_FLOAT_EQ(d.input.axis(c.other), 0.3f) << "the other axis is left alone";
        d.key(SDL_KEYUP, c.code);
        d.frame();
        // Letting go writes 0; the 0.3 from before the key press does not come back.
        EXPECT_FLOAT_EQ(d.input.axis(c.axis), 0) << c.axis;
    }
    Desk d;
    d.key(SDL_KEYDOWN, SDL_SCANCODE_A);
    d.key(SDL_KEYDOWN, SDL_SCANCODE_D);
    // No frame has run since the key events, so the axis is written while each event is handled. A
    // gives -1 and D gives +1, which add up to 0.
    EXPECT_FLOAT_EQ(d.input.axis("Horizontal"), 0) << "opposite keys cancel";
    d.key(SDL_KEYUP, SDL_SCANCODE_A);
    EXPECT_FLOAT_EQ(d.input.axis("Horizontal"), 1) << "the one still held wins";
}

TEST(SdlInput, RightDragLooksForThatFrameOnly) {
    Desk d;
    d.input.setAxis("Mouse X", 0.7f);
    d.motion(5, 5, 20, 20);
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 0.7f) << "without the right button the axes are not touched";

    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    // Five pixels up is -5 in SDL's downward y, so the sign is turned: -5 * 0.1 becomes +0.5 on
    // Mouse Y.
    d.motion(15, 0, 10, -5);
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 1.0f) << "10 pixels at 0.1 a pixel";
    EXPECT_FLOAT_EQ(d.input.axis("Mouse Y"), 0.5f) << "moving up looks up";
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 0) << "held still";
    d.motion(25, 0, 10, 0);
    d.mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 25, 0);
    // Movement and release fall into the same frame. The axis must still carry the 10 pixels for
    // this frame and be set to 0 in the next, or the view would go on turning.
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 1.0f) << "the last movement before the release counts";
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 0) << "then back to rest";
    d.input.setAxis("Mouse X", 0.4f);
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 0.4f) << "and left alone";

    // Movement is scaled by 720 over the window height: 10 pixels * 0.1 * 720 / 360 = 2.0.
    d.window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360);
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    d.motion(15, 5, 10, 0);
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Mouse X"), 2.0f) << "a pixel turns as far as on a 720-high window";
}

TEST(SdlInput, KeysPressTheFirstShownPictureOfTheirList) {
    Desk d;
    d.button("OptionButton", 1180, 630);
    Graphic* close = d.button("CloseOptionMenu", 900, 500);
    // The two ways of hiding are both covered: here the whole object is inactive, while HideButton
    // below only has its picture disabled. Either way the search has to go on to the next
    // candidate.
    close->object().setActive(false);
    // The parent has no picture of its own, so a key that lists its name has to look through the
    // children in order.
    Object* bed = d.world.createObject("AllBedButtons");
    d.button("HideButton", 500, 100, bed)->setEnabled(false);
    d.button("GetUpButton", 600, 100, bed);

    d.key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    d.frame();
    ASSERT_EQ(d.input.touchCount(), 1);
    // Copied, because the finger id is needed again for the release two frames later.
    const Touch t = d.input.touches()[0];
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.x, 1230);
    EXPECT_FLOAT_EQ(t.y, 680) << "the centre of the options button: the close button is hidden";
    d.frame();
    EXPECT_EQ(d.input.touches()[0].phase, TouchPhase::Stationary) << "held while the key is";
    d.key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    d.frame();
    expectTouch(d.touch(t.fingerId), TouchPhase::Ended, 1230, 680, "released with the key");

    close->object().setActive(true);
    d.frame();
    // Press and release arrive within one frame, and the tap must still reach the game as a touch.
    d.key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    d.key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    d.frame();
    ASSERT_EQ(d.input.touchCount(), 1);
    EXPECT_FLOAT_EQ(d.input.touches()[0].x, 950) << "now the close button, first in the list";
    // One frame shows the tap's end and the next clears it, so that the count of one further down
    // is the space key's touch alone.
    d.frame();
    d.frame();

    d.key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE);
    d.frame();
    ASSERT_EQ(d.input.touchCount(), 1);
    EXPECT_FLOAT_EQ(d.input.touches()[0].x, 650) << "a parent's first shown child";
    d.key(SDL_KEYUP, SDL_SCANCODE_SPACE, SDLK_SPACE);
    d.frame();
    d.frame();

    d.key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c);
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 0) << "no crouch button in this world: nothing to press";

    std::string error;
    // An unknown key name makes the whole call fail, names that key in the error and leaves the
    // mapping in use as it was.
    EXPECT_FALSE(d.sdl.setKeyTaps({{"NoSuchKey", {"OptionButton"}}}, error));
    EXPECT_NE(error.find("NoSuchKey"), std::string::npos);
    EXPECT_EQ(d.sdl.keyTaps().size(), SdlInput::defaultKeyTaps().size()) << "the old mapping stays";
    ASSERT_TRUE(d.sdl.setKeyTaps({{"Q", {"OptionButton"}}}, error)) << error;
    d.key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q);
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 1) << "a mapping of the app's choosing";
}

TEST(SdlInput, FingersAndTheMouseAreSeparateTouches) {
    Desk d;
    d.finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    d.frame();
    // The finger gets the engine's id 0, whatever SDL's 77 says. A quarter of 1280 is 320, and a
    // quarter down from the top of 720 leaves 540.
    expectTouch(d.touch(0), TouchPhase::Began, 320, 540, "a finger a quarter in from the top left");
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 0);
    d.finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    d.frame();
    expectTouch(d.touch(0), TouchPhase::Moved, 640, 360, "the finger moved");
    expectTouch(d.touch(1), TouchPhase::Began, 640, 719, "the mouse takes the next id");
    d.finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    d.mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 0);
    // Released ids wait a frame: a new press now must not hide those releases.
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 719);
    // Ids 0 and 1 still have to report their end in this frame, so the new press gets 2. Reusing
    // an id at once would replace its Ended with a Began, and the game would miss the release.
    d.frame();
    expectTouch(d.touch(0), TouchPhase::Ended, 640, 360, "finger up");
    expectTouch(d.touch(1), TouchPhase::Ended, 640, 719, "mouse up");
    expectTouch(d.touch(2), TouchPhase::Began, 10, 0, "pressed again at once");
}

TEST(SdlInput, WindowEventsResizeQuitAndLetGoOnFocusLoss) {
    Desk d;
    d.window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    EXPECT_EQ(d.input.screenWidth, 800);
    EXPECT_EQ(d.input.screenHeight, 600);

    d.key(SDL_KEYDOWN, SDL_SCANCODE_W);
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    d.frame();
    // The key and the button are still down, and their release events would go to another window,
    // so losing the focus has to let go of both.
    d.window(SDL_WINDOWEVENT_FOCUS_LOST);
    d.frame();
    EXPECT_FLOAT_EQ(d.input.axis("Vertical"), 0) << "a key released elsewhere must not walk on";
    // The window is 600 rows high by now, so row 10 lies at 599 - 10 = 589.
    expectTouch(d.touch(0), TouchPhase::Ended, 10, 589, "the mouse touch ends");

    EXPECT_FALSE(d.sdl.quitRequested());
    d.window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(d.sdl.quitRequested());
    // A second desk is needed because the close event has already set the first one's quit flag.
    Desk q;
    SDL_Event e{};
    e.type = SDL_QUIT;
    q.send(e);
    EXPECT_TRUE(q.sdl.quitRequested());
}

TEST(SdlInput, EventsTheFilterTakesNeverReachTheGame) {
    Desk d;
    // Returning true means the filter has taken the event and the input never sees it; other
    // events pass through.
    d.sdl.eventFilter = [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN; };
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    d.key(SDL_KEYDOWN, SDL_SCANCODE_W);
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 0) << "the overlay had the click";
    EXPECT_FLOAT_EQ(d.input.axis("Vertical"), 1) << "the rest still walks";
    // An empty function means no filter, so the same click now becomes a touch.
    d.sdl.eventFilter = {};
    d.mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    d.frame();
    EXPECT_EQ(d.input.touchCount(), 1);
}
