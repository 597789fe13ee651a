/*
 * Turns the options into one run and an exit code. A scene check branches off first with a runtime
 * of its own; otherwise the options are checked, then the window, the sound and the runtime are
 * made in that order, and one of four modes takes over: script, headless play, bench or windowed
 * play. The runtime owns the renderer, and the modes borrow it through a plain pointer that must
 * not outlive the runtime. The code is 0 for a normal end, 1 for a script whose run fails, 2 for
 * input that cannot be used and 3 when no window opens.
 */
#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/audio/OpenAlAudio.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ScriptDriver.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Browser.h"
#include "engine/render/gl/DevOverlay.h"
#include "engine/render/gl/GlRender.h"
#include "game/registerComponents.h"
#include "tools/scenecheck/SceneChecker.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ticks of a monotonic clock, so games started at different moments get different seeds; it gives
// no calendar time.
std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
}

std::filesystem::path defaultAssets() {
#ifdef VEXMOR_ASSET_DIR
    return VEXMOR_ASSET_DIR;
#else
    return std::filesystem::path(VEXMOR_SOURCE_DIR) / "assets";
#endif
}

// Tells a script that cannot be opened (2) from one that ran and failed (1), so a calling process
// can act on the difference.
int runScript(engine::Runtime& runtime, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "vexmor: cannot read script %s\n", file.c_str());
        return 2;
    }
    engine::ScriptDriver driver(runtime, std::cout);
    return driver.run(in, file) ? 0 : 1;
}

// Without a window the house runs in real time and reports each new day.
int playHeadless(engine::Runtime& runtime, const std::string& scene) {
    engine::World& world = runtime.world();
    world.loadSceneNow(scene);
    std::fprintf(stderr, "vexmor: running headless (Ctrl-C quits)\n");
    // Starts empty, so the first day that can be read is printed too; days are compared as text.
    std::string lastDay;
    auto next = Clock::now();
    auto* app = world.system<engine::AppControl>();
    for (;;) {
        world.frame(engine::World::kHeadlessFrame);
        if (app && app->quitRequested()) return 0;
        // Looked up again each frame, so no pointer to a scene object is kept across frames. A
        // missing object, component or field just means nothing is printed this time.
        engine::Object* controller = world.find("GameController");
        engine::Behaviour* days = controller ? controller->getComponent("startNewDay") : nullptr;
        if (auto day = days ? engine::readField(*days, "daysCounter") : std::nullopt; day && *day != lastDay) {
            lastDay = *day;
            std::printf("day %s\n", day->c_str());
            // Piped output is usually buffered in blocks; without the flush a reader would see the
            // days late.
            std::fflush(stdout);
        }
        // The deadline moves by a fixed step of about 1/60 s instead of restarting from the
        // present, so lost time is made up. After a 50 ms frame the next deadline has already
        // passed and the loop does not sleep until it has caught up.
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

// Plays in the window at the clock's pace until it closes; F1 shows the developer overlay.
int playWindow(engine::Runtime& runtime, engine::GlRender& gl, engine::SdlInput& input, const std::string& scene) {
    engine::World& world = runtime.world();
    std::string error;
    auto overlay = engine::DevOverlay::create(gl, error);
    if (overlay) {
        input.eventFilter = [&](const SDL_Event& e) { return overlay->handle(e); };
        gl.setOverlay([&](engine::World& w) { overlay->draw(w); });
    } else {
        std::fprintf(stderr, "vexmor: no developer overlay: %s\n", error.c_str());
    }
    // Declared after the overlay and so destroyed before it: the callbacks, which hold a reference
    // to the overlay, are gone first, also when an exception leaves this function.
    struct Detach {  // the renderer and the input outlive the overlay
        engine::GlRender& gl;
        engine::SdlInput& input;
        ~Detach() {
            gl.setOverlay({});
            input.eventFilter = {};
        }
    } detach{gl, input};
    world.loadSceneNow(scene);
    auto* app = world.system<engine::AppControl>();
    if (auto* browser = world.system<engine::Browser>()) browser->launcher = engine::Browser::openWithSystem;
    // A stall (a dragged window, a slow disk) must not make the house jump ahead.
    constexpr float kLongestFrame = 0.1f;
    // Without vsync the loop would spin; this caps it near a fast display's rate.
    constexpr auto kShortestFrame = std::chrono::microseconds(1000000 / 250);
    auto last = Clock::now();
    for (;;) {
        auto start = Clock::now();
        // Events are pumped before the frame so that it already sees this turn's input, and a
        // closed window ends play without simulating once more.
        input.pump(world);
        if (input.quitRequested()) return 0;  // the store has written every change already
        // Measured from start to start, so it includes the previous turn's work and sleep. A stall
        // of 2 s gives 0.1 s, and the other 1.9 s are dropped, not made up later.
        float dt = std::min(std::chrono::duration<float>(start - last).count(), kLongestFrame);
        last = start;
        world.frame(dt);
        if (app && app->quitRequested()) return 0;
        // Counted from the start of the turn: after 3 ms of work it sleeps about 1 ms, and after
        // 16 ms not at all.
        std::this_thread::sleep_until(start + kShortestFrame);
    }
}

// The first morning at full speed without drawing, then `frames` drawn and timed frames.
int bench(engine::Runtime& runtime, engine::GlRender& gl, const std::string& scene, int frames) {
    // Needs at least one frame, since the quantiles index into the samples and the average divides
    // by the count; runApp comes here only with a positive number.
    engine::World& world = runtime.world();
    world.loadSceneNow(scene);
    gl.setDrawing(false);
    world.run(20);
    gl.setDrawing(true);
    gl.setFinishEachFrame(true);
    for (int i = 0; i < 3; ++i) world.frame(engine::World::kHeadlessFrame);  // first uploads and texture reads

    std::vector<double> ms;
    std::vector<int> draws;
    long long triangles = 0, rebuilt = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        // The simulated step is constant however long the frame really takes, so a slow machine
        // does not change the time step being measured.
        world.frame(engine::World::kHeadlessFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        draws.push_back(gl.lastFrame().drawCalls);
        rebuilt += gl.lastFrame().batchesRebuilt;
        triangles = std::max(triangles, gl.lastFrame().triangles);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(draws.begin(), draws.end());
    // Nearest-rank quantile of a sorted, non-empty list. With 5 samples the median is ceil(2.5) -
    // 1 = index 2, and the 99th percentile is ceil(4.95) - 1 = index 4, the largest.
    auto at = [](const auto& sorted, double q) {
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size()))) - 1;
        return sorted[std::min(i, sorted.size() - 1)];
    };
    std::printf("bench: scene %s, %d frames at %dx%d on %s\n", scene.c_str(), frames, gl.windowWidth(),
                gl.windowHeight(), gl.glRenderer().c_str());
    std::printf("frame time: median %.2f ms, 99th percentile %.2f ms\n", at(ms, 0.5), at(ms, 0.99));
    std::printf("draw calls per frame: median %d, most %d (up to %lld triangles)\n", at(draws, 0.5), draws.back(),
                triangles);
    std::printf("merged draws rebuilt per frame: %.2f on average\n", static_cast<double>(rebuilt) / frames);
    return 0;
}

// Defaults first, so a later entry for the same key wins.
bool keyTaps(const std::vector<std::string>& mappings, std::vector<engine::SdlInput::KeyTap>& out, std::string& error) {
    out = engine::SdlInput::defaultKeyTaps();
    for (const std::string& mapping : mappings) {
        // The first '=' separates the key, so later ones belong to the picture names. On failure
        // the list is left half filled, and the caller must not use it.
        auto eq = mapping.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "--key expects KEY=PICTURE[,PICTURE...], got \"" + mapping + "\"";
            return false;
        }
        engine::SdlInput::KeyTap tap{mapping.substr(0, eq), {}};
        // Empty names are skipped: "E=A,,B" gives A and B. The last name has no comma after it, so
        // the search result is clamped to the length, and the step past it ends the loop. "E="
        // passes here with no pictures.
        for (std::size_t from = eq + 1; from <= mapping.size();) {
            auto comma = std::min(mapping.find(',', from), mapping.size());
            if (comma > from) tap.pictures.push_back(mapping.substr(from, comma - from));
            from = comma + 1;
        }
        out.push_back(tap);
    }
    return true;
}

// The option wins over the environment; neither means nothing is fetched.
std::string remoteAddress(const AppOptions& o) {
    if (!o.remoteSettings.empty()) return o.remoteSettings;
    const char* env = std::getenv("VEXMOR_REMOTE_SETTINGS");
    // A std::string must not be built from a null pointer, which is what an unset variable gives.
    return env ? env : "";
}

}  // namespace

namespace {
int checkScene(const AppOptions& o) {
    engine::Runtime::Options options;
    options.registerComponents = game::registerComponents;
    // Settings live in memory, so a check does not depend on the player's stored ones.
    engine::Runtime runtime(engine::SettingsStore::inMemory(), std::move(options));
    runtime.world().setScenesDirectory(o.scenesDir.empty() ? std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes"
                                                           : o.scenesDir);
    return runSceneCheck(runtime.world(), o.check, std::cout);
}
}  // namespace

int runApp(const AppOptions& o) {
    if (!o.check.empty()) return checkScene(o);
    // Without this test the pair would end up in headless play, as that is chosen before the bench
    // for want of a renderer.
    if (o.headless && o.benchFrames > 0) {
        std::fprintf(stderr, "vexmor: --bench-frames times drawn frames; run it without --headless\n");
        return 2;
    }
    // True for headless play as well. A script takes precedence when bench frames are also given.
    const bool playing = o.script.empty() && o.benchFrames <= 0;
    std::vector<engine::SdlInput::KeyTap> taps;
    std::string error;
    if (!keyTaps(o.keyTaps, taps, error)) {
        std::fprintf(stderr, "vexmor: %s\n", error.c_str());
        return 2;
    }

    auto dataDir = o.dataDir.empty() ? engine::SettingsStore::defaultDirectory() : o.dataDir;
    engine::Runtime::Options options;
    // A given seed wins in every mode reaching this point; otherwise scripts and benches use 1, so
    // that runs can be repeated.
    options.seed = o.seed.value_or(playing ? clockSeed() : 1);
    options.registerComponents = game::registerComponents;
    options.remoteSettings.address = remoteAddress(o);
    engine::GlRender* gl = nullptr;
    if (!o.headless) {
        engine::GlRender::Options window;
        window.width = o.width;
        window.height = o.height;
        window.fullscreen = o.fullscreen;
        // With vsync a bench would time the display: about 16.7 ms a frame at 60 Hz, however fast
        // the drawing.
        window.vsync = playing;
        window.requireDisplay = playing;  // an invisible window would play to nobody
        window.assets = o.assetsDir.empty() ? defaultAssets() : o.assetsDir;
        auto render = engine::GlRender::create(window, error);
        if (!render) {
            std::fprintf(stderr,
                         "vexmor: cannot open the window: %s\n"
                         "vexmor: --headless runs without one; scripts and --bench-frames also run offscreen "
                         "with SDL_VIDEODRIVER=offscreen\n",
                         error.c_str());
            return 3;
        }
        // Taken before the move, which leaves the local owner empty; the object itself stays where
        // it is.
        gl = render.get();
        options.render = std::move(render);
    }
    if (gl && playing) {
        engine::OpenAlOptions audio;
        audio.assetDir = o.assetsDir.empty() ? defaultAssets() : o.assetsDir;
        options.audio = engine::openAudioOrSilence(audio);
    }
    engine::Runtime runtime(engine::SettingsStore::open(dataDir), std::move(options));
    // The sound may be another implementation, in which case the cast gives null. The link waits
    // until here because the world exists only once the runtime does.
    if (auto* al = dynamic_cast<engine::OpenAlAudio*>(&runtime.audio())) al->setWorld(&runtime.world());
    if (auto* app = runtime.world().system<engine::AppControl>())
        app->echo = std::getenv("VEXMOR_DEBUG_LOG") != nullptr;
    if (gl) {
        runtime.input().screenWidth = gl->windowWidth();
        runtime.input().screenHeight = gl->windowHeight();
    }
    // A scene error becomes exit code 2; other exceptions pass on to the caller.
    try {
        runtime.world().setScenesDirectory(o.scenesDir.empty() ? std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes"
                                                               : o.scenesDir);
        if (!o.script.empty()) return runScript(runtime, o.script);
        const std::string house = o.scene.empty() ? "Scene" : o.scene;
        if (!gl) return playHeadless(runtime, house);
        if (o.benchFrames > 0) return bench(runtime, *gl, house, o.benchFrames);
        engine::SdlInput input(runtime.input());
        if (!input.setKeyTaps(taps, error)) {
            std::fprintf(stderr, "vexmor: %s\n", error.c_str());
            return 2;
        }
        // An empty scene name means the menu here, but the house in headless play and the bench.
        return playWindow(runtime, *gl, input, o.scene.empty() ? "1Menu" : o.scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "vexmor: %s\n", e.what());
        return 2;
    }
}
