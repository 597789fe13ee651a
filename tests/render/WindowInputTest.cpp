// A real window under an Xvfb server this test starts itself: SDL mouse and
// key events pushed into SDL's queue reach the game as touches.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/input/TouchKit.h"
#include "engine/render/gl/GlRender.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Tries the directories in PATH order and returns the first executable match. An unset PATH leaves
// nothing to split, and the empty result makes the test skip itself.
std::string onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        auto candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// An Xvfb on a display number of its own choosing (-displayfd), stopped by its pid.
class Xvfb {
public:
    // Does not throw when something goes wrong: the display name just stays empty, and the caller
    // has to check it.
    explicit Xvfb(const std::string& program) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // Only the child runs this block. The server's own output is dropped, while the write
            // end of the pipe stays open across exec and its number is passed as the -displayfd
            // argument. If exec fails, _exit ends the child without running the test program's
            // exit handlers.
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            std::string fd = std::to_string(fds[1]);
            ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        // The parent has closed its own write end by now, so a child that dies gives end of file
        // at once instead of a full wait. Otherwise each byte may take up to 10 seconds.
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && ::poll(&p, 1, 10000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    // The guard matters: kill with pid -1 would signal every process this user may signal. Waiting
    // afterwards reaps the child so that no zombie is left.
    ~Xvfb() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status;
        ::waitpid(m_pid, &status, 0);
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// SDL copies the event into its queue, so a local one will do. The ASSERT only leaves this helper;
// the calling test runs on after a failure.
void push(Uint32 type, Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushKey(Uint32 type, Uint32 window, SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace

TEST(WindowInput, ClicksAndKeysInTheWindowReachTheGameAsTouches) {
    std::string program = onPath("Xvfb");
    if (program.empty()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb server(program);
    // The display name must be known before the environment is set, and both come before the
    // renderer is created, since SDL reads these variables when its video starts. Being declared
    // first, the server is also destroyed last, after the window that uses it.
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);

    GlRender::Options o;
    o.vsync = false;
    o.requireDisplay = true;
    o.assets = "/nonexistent";
    std::string error;
    auto render = GlRender::create(o, error);
    ASSERT_TRUE(render) << error;
    // Ownership of the renderer moves into the runtime's options two lines on, so the plain
    // pointer is taken first to reach the window afterwards.
    GlRender* gl = render.get();
    Runtime::Options ro;
    ro.render = std::move(render);
    Runtime rt(SettingsStore::inMemory(), std::move(ro));
    World& world = rt.world();
    rt.input().screenWidth = gl->windowWidth();
    rt.input().screenHeight = gl->windowHeight();
    // The row numbers below hold only for a window 720 pixels high.
    ASSERT_EQ(rt.input().screenHeight, 720);

    // A crouch button where the house has it: 120 pixels square, 60 in from the bottom right.
    Object* button = world.createObject("CrouchButtonParent");
    auto* picture = button->addComponent<ScreenPicture>();
    // The square spans 1110 to 1230 across and 60 to 180 up from the bottom, which puts its centre
    // at (1170, 120).
    picture->insetX = 1110;
    picture->insetY = 60;
    picture->width = picture->height = 120;
    auto* pad = button->addComponent<TouchPad>();
    SdlInput input(rt.input());
    // Events are pumped before the world steps, so the pad sees a touch in the same frame it
    // arrives.
    auto frame = [&] {
        input.pump(world);
        world.frame(World::kHeadlessFrame);
    };
    for (int i = 0; i < 5; ++i) frame();  // the window's own first events
    ASSERT_EQ(rt.input().touchCount(), 0);

    // SDL rows count from the top: pixel row 120 from the bottom is row 599 from the top.
    push(SDL_MOUSEBUTTONDOWN, gl->windowId(), 1150, 599);
    frame();
    // Asserted, not expected, because the next line reads element 0.
    ASSERT_EQ(rt.input().touchCount(), 1);
    Touch t = rt.input().touches()[0];
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_FLOAT_EQ(t.x, 1150);
    EXPECT_FLOAT_EQ(t.y, 120);
    EXPECT_TRUE(picture->hitTest(t.x, t.y, rt.input().screenWidth, rt.input().screenHeight));
    EXPECT_TRUE(pad->fingerDown()) << "the on-screen pad holds the finger";

    push(SDL_MOUSEBUTTONUP, gl->windowId(), 1150, 599);
    frame();
    // A lifted finger is still listed for one frame with the phase Ended, and is gone after the
    // next.
    ASSERT_EQ(rt.input().touchCount(), 1);
    t = rt.input().touches()[0];
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(t.y, 120);
    EXPECT_FALSE(pad->fingerDown());
    EXPECT_EQ(pad->tapCount(), 1);
    frame();
    EXPECT_EQ(rt.input().touchCount(), 0);

    // C presses the crouch button at its centre.
    pushKey(SDL_KEYDOWN, gl->windowId(), SDLK_c, SDL_SCANCODE_C);
    frame();
    ASSERT_EQ(rt.input().touchCount(), 1);
    EXPECT_FLOAT_EQ(rt.input().touches()[0].x, 1170);
    EXPECT_FLOAT_EQ(rt.input().touches()[0].y, 120);
    // The release goes in after a frame of its own for the press, so the pad sees the finger down
    // and then up.
    pushKey(SDL_KEYUP, gl->windowId(), SDLK_c, SDL_SCANCODE_C);
    frame();
    EXPECT_EQ(pad->tapCount(), 2) << "a second tap within the pad's window";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_TRUE(input.quitRequested());
}
