/*
 * Plays one of two scripted game-over sequences as a coroutine and then leaves for the main menu.
 * Both clear away a leftover ragdoll, set the stage by switching objects on and off, step through
 * timed cuts between fades of blackScreen, and end in showGameOver. fadeBlackSpeed is shared by
 * all these fades: a sequence changes it just before a fade that needs another pace, and the value
 * stays until the next change. Alpha 0.5 is the closed screen here and 0 the open one.
 */
#include "game/days/playerDead.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "game/audio/OneShotSounds.h"
#include "game/frame/Fade.h"
#include "game/frame/Switch.h"
#include "game/menus/FetchAds.h"
#include "game/player/playerInBeartrap.h"

using engine::seconds;

void playerDead::describe(engine::Fields& f) {
    f("blackScreen", blackScreen);
    f("blackScreenTexture", blackScreenTexture);
    f("fadeBlackSpeed", fadeBlackSpeed);
    f("cam1", cam1);
    f("cam2", cam2);
    f("endScene2", endScene2);
    f("player", player);
    f("vexmor", vexmor);
    f("vexmorOverPlayer", vexmorOverPlayer);
    f("vexmorOverPlayerAnim", vexmorOverPlayerAnim);
    f("VexmorEndPos", VexmorEndPos);
    f("cellarDoor", cellarDoor);
    f("gameController", gameController);
    f("bloodscreenEnd", bloodscreenEnd);
    f("gameOverText", gameOverText);
    f("gameOverTexture", gameOverTexture);
    f("soundHolder", soundHolder);
    f("musicHolder", musicHolder);
    f("BGnoiceHolder", BGnoiceHolder);
    f("playerInBed", playerInBed);
    f("endSceneRunning", endSceneRunning);
    f("giljoAnimHolder", giljoAnimHolder);
    f("giljoSoundHolder", giljoSoundHolder);
    f("vexmorAnimHolder", vexmorAnimHolder);
    f.method("startEndScene", [this] { startRoutine(startEndScene()); });
    f.method("startEndScene2", [this] { startRoutine(startEndScene2()); });
}

// The duration is ignored; the pace comes from fadeBlackSpeed, so set that before calling. The
// returned handle lets a sequence wait for the fade.
engine::RoutineHandle playerDead::Fade(float startLevel, float endLevel, float /*duration*/) {
    return startRoutine(fadeAlpha(world(), blackScreen, startLevel, endLevel, fadeBlackSpeed));
}

engine::RoutineHandle playerDead::FadeGO(float startLevel, float endLevel, float /*duration*/) {
    return startRoutine(fadeAlpha(world(), gameOverTexture, startLevel, endLevel, fadeBlackSpeed));
}

// Finds the body by the name a spawned copy carries. With no such body in the world nothing
// happens.
void playerDead::removeFallenBody() {
    if (engine::Object* body = world().find("VexmorRagdoll(Clone)")) world().destroy(body);
}

void playerDead::gameOverThenMenu() {
    if (auto* menu = engine::componentOn<FetchAds>(gameController)) return menu->toMainMenu();
    // A house without the menu's way back still leaves for the menu.
    world().time().timeScale = 1;
    world().loadScene("1Menu");
}

// The common close of both sequences: black, the game-over text, its fade, the menu.
engine::Routine playerDead::showGameOver() {
    // Sets the closed level outright, so the text comes up over the same black whichever fade ran
    // before. From here to the menu it takes 3 + 4 + 3 = 10 seconds plus the picture's fade.
    if (blackScreen) blackScreen->color.a = 0.5f;
    co_await seconds(3);
    setActive(gameOverText, true);
    co_await seconds(4);
    fadeBlackSpeed = 2;
    co_await FadeGO(0.5f, 0, 1);
    // Pins the picture to fully transparent, whatever the last fade step left.
    if (gameOverTexture) gameOverTexture->color.a = 0;
    co_await seconds(3);
    gameOverThenMenu();
}

engine::Routine playerDead::startEndScene() {
    removeFallenBody();
    // Raised here and not lowered again in this class, since the sequence ends by leaving the
    // scene.
    endSceneRunning = true;
    setActive(playerInBed, false);
    setActive(bloodscreenEnd, true);
    setActive(soundHolder, true);
    if (auto* sound = engine::componentOn<endSound>(soundHolder)) sound->startEndSound();
    setActive(cam1, true);
    setActive(cellarDoor, false);
    if (engine::Object* her = vexmor.get()) {
        // She is moved while switched off and comes back at the end position. Without VexmorEndPos
        // she reappears where she stood.
        her->setActive(false);
        if (VexmorEndPos) {
            her->setPosition(VexmorEndPos->position());
            her->setRotation(VexmorEndPos->rotation());
        }
        her->setActive(true);
    }
    setActive(musicHolder, false);
    setActive(blackScreenTexture, true);
    co_await Fade(0.5f, 0, 1);
    // Eight times the default pace, so the two fades after playerHit pass like a blink.
    fadeBlackSpeed = 8;
    co_await seconds(1);
    if (auto* overlays = engine::componentOn<playerInBeartrap>(gameController)) overlays->playerHit();
    co_await Fade(0, 0.5f, 1);
    co_await Fade(0.5f, 0, 1);
    setActive(player, false);
    co_await seconds(3.3);
    fadeBlackSpeed = 2;
    co_await Fade(0, 0.5f, 1);
    co_await seconds(1);
    fadeBlackSpeed = 0.5f;
    // The cameras are swapped while the screen is closed, so the cut itself is not seen.
    setActive(cam1, false);
    setActive(cam2, true);
    co_await Fade(0.5f, 0, 1);
    co_await seconds(2);
    fadeBlackSpeed = 8;
    co_await Fade(0, 0.5f, 1);
    co_await Fade(0.5f, 0, 1);
    co_await seconds(4.1);
    setActive(vexmorOverPlayer, true);
    if (auto* anim = engine::componentOn<engine::Animation>(vexmorOverPlayerAnim))
        if (auto* s = anim->state("VexmorEnd")) s->speed = 3;
    // At speed 3 these 0.9 seconds cover 2.7 seconds of the clip before the screen closes.
    co_await seconds(0.9);
    co_await Fade(0, 0.5f, 1);
    co_await startRoutine(showGameOver());
}

engine::Routine playerDead::startEndScene2() {
    removeFallenBody();
    setActive(playerInBed, false);
    setActive(bloodscreenEnd, true);
    setActive(BGnoiceHolder, false);
    setActive(endScene2, true);
    setActive(cellarDoor, false);
    setActive(vexmor, false);
    setActive(musicHolder, false);
    setActive(blackScreenTexture, true);
    co_await Fade(0.5f, 0, 1);
    // Counted from the end of the opening fade, "VexmorLooking" starts at 9 s, the blade and the
    // pull start together at 11.1 s, and the black falls at 12 s.
    co_await seconds(9);
    if (auto* her = engine::componentOn<engine::Animation>(vexmorAnimHolder)) her->crossFade("VexmorLooking");
    co_await seconds(2.1);
    setActive(giljoSoundHolder, true);
    if (auto* blade = engine::componentOn<engine::Animation>(giljoAnimHolder)) blade->play("giljotinOn");
    if (auto* her = engine::componentOn<engine::Animation>(vexmorAnimHolder)) her->crossFade("VexmorPullGiljotin");
    co_await seconds(0.9);
    // Twenty times the default pace, close to a hard cut.
    fadeBlackSpeed = 20;
    co_await Fade(0, 0.5f, 1);
    co_await startRoutine(showGameOver());
}
