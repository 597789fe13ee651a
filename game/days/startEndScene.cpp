/*
 * Runs an escape ending from the creation of the component until the menu loads; two small
 * behaviours beside it play a sound source and do a slow-motion camera cut. The ending's coroutine
 * sets the timing and raises the flags fog and quennithFade, while update does the gradual work
 * frame by frame as long as they are up. Both endings begin to close the screen 8 seconds after
 * the opening fade: 5 + 2 + 1 in the first, 3 + 2 + 3 in the second.
 */
#include "game/days/startEndScene.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "game/frame/Fade.h"
#include "game/frame/Switch.h"

using engine::seconds;

void startEndScene::describe(engine::Fields& f) {
    f("fadeBlackSpeed", fadeBlackSpeed);
    f("blackScreen", blackScreen);
    f("fog", fog);
    f("vexmor1", vexmor1);
    f("vexmor1Anim", vexmor1Anim);
    f("vexmor2", vexmor2);
    f("cam1", cam1);
    f("cam2", cam2);
    f("vexmorAnim", vexmorAnim);
    f("soundEffects", soundEffects);
    f("quennithTexture", quennithTexture);
    f("fadeSpeed", fadeSpeed);
    f("quennithFade", quennithFade);
    f.method("readyToMainMenu", [this] { readyToMainMenu(); });
}

// Exactly 1 picks the teddy ending; with another value the first one plays.
void startEndScene::created() {
    if (world().settings().getInt("teddyInPlace") == 1)
        startRoutine(startTheEnd2());
    else
        startRoutine(startTheEnd1());
}

void startEndScene::update() {
    float dt = world().time().deltaTime;
    if (fog) {
        engine::RenderSettings& render = world().renderSettings();
        // The far edge of the fog comes 9 units nearer per second, so an edge at 36 arrives after
        // 4 seconds.
        render.fogEnd -= dt * 9;
        if (render.fogEnd <= 0) {
            // Lowering the flag stops the work, and the edge is held at 0 because the last step
            // may have gone below it.
            fog = false;
            render.fogEnd = 0;
        }
    }
    // At fadeSpeed 1 the alpha falls by 0.3 a second, so a solid figure takes about 3.3 seconds to
    // vanish.
    if (quennithFade)
        if (auto* r = engine::componentOn<engine::Renderer>(quennithTexture))
            r->material.color.a -= 0.3f * fadeSpeed * dt;
}

engine::RoutineHandle startEndScene::Fade(float startLevel, float endLevel, float /*duration*/) {
    return startRoutine(fadeAlpha(world(), blackScreen, startLevel, endLevel, fadeBlackSpeed));
}

// Each ending calls this twice: on for its own figure and camera, off for the other pair.
void startEndScene::show(const engine::ObjectRef& figure, const engine::ObjectRef& cam, bool on) {
    setActive(figure, on);
    setActive(cam, on);
}

// The time scale belongs to the world, so it is put back to normal before the menu is loaded.
void startEndScene::readyToMainMenu() {
    world().time().timeScale = 1;
    world().loadScene("1Menu");
}

engine::Routine startEndScene::startTheEnd1() {
    show(vexmor1, cam1, true);
    show(vexmor2, cam2, false);
    co_await Fade(0.5f, 0, 1);
    if (blackScreen) blackScreen->color.a = 0;
    co_await seconds(5);
    fog = true;
    co_await seconds(2);
    if (auto* a = engine::componentOn<engine::Animation>(vexmor1Anim)) a->play("VexmorMoveCamera");
    if (auto* a = engine::componentOn<engine::Animation>(vexmorAnim)) a->play("idle");
    co_await seconds(1);
    setActive(soundEffects, true);
    fadeBlackSpeed = 0.6f;
    co_await Fade(0, 0.5f, 1);
    if (blackScreen) blackScreen->color.a = 0.5f;
    co_await seconds(3);
    readyToMainMenu();
}

engine::Routine startEndScene::startTheEnd2() {
    show(vexmor2, cam2, true);
    show(vexmor1, cam1, false);
    co_await Fade(0.5f, 0, 1);
    if (blackScreen) blackScreen->color.a = 0;
    co_await seconds(3);
    co_await seconds(2);
    quennithFade = true;
    fog = true;
    co_await seconds(3);
    fadeBlackSpeed = 0.6f;
    co_await Fade(0, 0.5f, 1);
    if (blackScreen) blackScreen->color.a = 0.5f;
    co_await seconds(3);
    readyToMainMenu();
}

void playEndMusic::play() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
}

void StartTrailer::created() {
    startRoutine(slowMotion());
}

engine::Routine StartTrailer::slowMotion() {
    // Slows the whole world and not just this object, which is why it is set back to 1 below.
    world().time().timeScale = 0.13f;
    co_await seconds(5);
    world().time().timeScale = 1;
    // The second camera goes on before the first goes off, so there is no moment with both off.
    setActive(Cam2, true);
    setActive(Cam1, false);
}
