// Escape and focus in the real menu and house, with SDL events fed straight in.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"
#include "game/menus/FetchAds.h"
#include "game/menus/fadeText.h"
#include "tests/game/GameFixture.h"

namespace {

// Feeds hand-built SDL events through SdlInput into a House world and checks which menu objects
// are active afterwards. A key press is sent first, then frames calls finishEvents and steps the
// world, so a frame runs on the press before its release arrives. In the house the checks also
// read timeScale, 0 while paused and 1 while running.
struct Desktop {
    House h{engine::SettingsStore::inMemory()};
    engine::SdlInput sdl{h.rt.input()};

    void send(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so this byte overlaps the key fields. Key events leave windowEvent
        // at 0, which keeps the zeroed event unchanged.
        e.window.event = windowEvent;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            e.key.keysym.sym = SDLK_ESCAPE;
        }
        sdl.handle(e, h.world);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            sdl.finishEvents();
            h.world.frame(engine::World::kHeadlessFrame);
        }
    }
    void escape() {
        send(SDL_KEYDOWN);
        // A frame must run between press and release, or both would land in the same batch of
        // input.
        frames(1);
        send(SDL_KEYUP);
        frames(2);
    }
    bool active(const char* path) { return h.world.findAny(path)->active(); }
};

}  // namespace

TEST(DesktopHabits, EscapeOpensAndClosesThePauseAndLosingFocusPauses) {
    Desktop d;
    d.h.load();
    d.h.world.run(20);
    ASSERT_TRUE(d.active("HUD/OptionButton"));
    d.escape();
    EXPECT_TRUE(d.active("HUD/OptionMenu"));
    EXPECT_EQ(d.h.world.time().timeScale, 0);
    d.escape();
    EXPECT_FALSE(d.active("HUD/OptionMenu"));
    EXPECT_EQ(d.h.world.time().timeScale, 1);
    d.send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    d.frames(2);
    EXPECT_TRUE(d.active("HUD/OptionMenu")) << "a window left alone pauses the house";
    EXPECT_EQ(d.h.world.time().timeScale, 0);
    // A second loss while paused tells pausing from toggling: a toggle would close the menu here.
    d.send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    d.frames(2);
    EXPECT_TRUE(d.active("HUD/OptionMenu")) << "and stays paused";
}

TEST(DesktopHabits, EscapeGoesBackInTheMenus) {
    Desktop d;
    // This flag is static, so it stays set for later tests in the same process.
    LoDscript::shownThisRun = true;
    d.h.world.settings().setInt("GDPRoption", 1);
    d.h.world.loadSceneNow("1Menu");
    d.frames(60);
    d.h.world.findAny("allButtons/Menu")->setActive(false);
    d.h.world.findAny("allButtons/difficultyMenu")->setActive(true);
    d.frames(1);
    d.escape();
    EXPECT_FALSE(d.active("allButtons/difficultyMenu"));
    EXPECT_TRUE(d.active("allButtons/Menu"));
    d.h.world.findAny("allButtons/Menu")->setActive(false);
    d.h.world.findAny("allButtons/OptionsMenu")->setActive(true);
    d.frames(1);
    d.escape();
    EXPECT_FALSE(d.active("allButtons/OptionsMenu"));
    EXPECT_TRUE(d.active("allButtons/Menu"));
    d.send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    d.frames(2);
    EXPECT_TRUE(d.active("allButtons/Menu")) << "nothing to pause in the menu";
}
