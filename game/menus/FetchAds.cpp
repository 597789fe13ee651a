/*
 * Handles three ways between scenes: returning to "1Menu", the start-up percentage counter, and
 * menu buttons that open panels or load "Scene". The counter is the intricate part:
 * LoDscript::update starts a new step routine on each call until m_done is set, and these
 * overlapping steps share nexttime, currentTime and total.
 */
#include "game/menus/FetchAds.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/AppControl.h"
#include "game/frame/Switch.h"

void FetchAds::describe(engine::Fields& f) {
    f("blackScreen", blackScreen);
    f("optionMenu", optionMenu);
    f("vexmor", vexmor);
    f.method("toMainMenu", [this] { toMainMenu(); });
    f.method("readyToMainMenu", [this] { readyToMainMenu(); });
}

void FetchAds::toMainMenu() {
    world().time().timeScale = 1;
    setActive(blackScreen, true);
    setActive(optionMenu, false);
    setActive(vexmor, false);
    readyToMainMenu();
}

void FetchAds::readyToMainMenu() {
    // Set here as well as in toMainMenu, since this method can also be called by name on its own.
    world().time().timeScale = 1;
    world().loadScene("1Menu");
}

void LoDscript::describe(engine::Fields& f) {
    f("txt", txt);
    f("nexttime", nexttime);
    f("currentTime", currentTime);
    f("total", total);
}

void LoDscript::onEnable() {
    total = 0;
    // The static flag outlives the object, so an enable after the first one in this process
    // removes the object.
    if (shownThisRun) world().destroy(&object());
    shownThisRun = true;
}

void LoDscript::update() {
    if (!m_done) startRoutine(step());
}

engine::Routine LoDscript::step() {
    co_await engine::seconds(0.1);
    // Steps that were still waiting when another one finished stop here, so the scene is not
    // loaded again.
    if (m_done) co_return;
    if (total >= 100) {
        // Many steps are under way at once: the first one to see 100 finishes.
        m_done = true;
        world().destroy(&object());
        if (world().activeScene() != "1Menu") world().loadScene("1Menu");
        co_return;
    }
    if (total == 71) {
        // Steps that see 71 wait a second time, then raise currentTime, which slightly enlarges
        // the later additions.
        co_await engine::seconds(0.1);
        currentTime += 0.000023f;
    }
    // Still needed after the check for 100, because other steps may have raised total during the
    // second wait.
    if (total <= 99) nexttime += world().time().deltaTime + currentTime;
    // Truncates and caps: 71.9 shows 71%, 100.4 shows 100%.
    total = std::min(100, static_cast<int>(nexttime));
    if (auto* t = txt.get()) t->text = std::to_string(total) + "%";
}

void mScrpt::describe(engine::Fields& f) {
    f("menu2", menu2);
    f("menu3", menu3);
    f.method("openMenu2", [this] { openMenu2(); });
    f.method("openMenu3", [this] { openMenu3(); });
    f.method("openScene", [this] { openScene(); });
}

void mScrpt::openMenu2() {
    setActive(menu2, true);
    if (auto* app = world().system<engine::AppControl>()) app->debugLog(engine::AppControl::Level::Info, "is working");
}

void mScrpt::openMenu3() {
    setActive(menu3, true);
}

void mScrpt::openScene() {
    if (m_sceneAsked) return;
    m_sceneAsked = true;
    world().loadScene("Scene");
}

void mScrpt::showRewardd(bool completed) {
    if (auto* app = world().system<engine::AppControl>())
        app->debugLog(engine::AppControl::Level::Info, completed ? "show rewarded videooo" : ":)");
}
