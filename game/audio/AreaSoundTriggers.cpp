/*
 * Turns the player's entry into a volume into a change of ambience. The triggers keep no sound
 * state of their own: they raise flags on the backgroundSound, or call the FadeNightSound, of the
 * objects they refer to, and those components move the volume in their own update.
 */
#include "game/audio/AreaSoundTriggers.h"

#include "engine/core/World.h"
#include "game/audio/FadeNightSound.h"
#include "game/audio/backgroundSound.h"
#include "game/frame/Tags.h"

void fadeBGsounds::describe(engine::Fields& f) {
    f("Sound1", Sound1);
    f("Sound2", Sound2);
}

void fadeBGsounds::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* from = engine::componentOn<backgroundSound>(Sound1)) from->fadeDown = true;
    if (auto* to = engine::componentOn<backgroundSound>(Sound2)) to->fadeUp = true;
}

void fadeBGsoundsBR::describe(engine::Fields& f) {
    fadeBGsounds::describe(f);
    f("landSoundTrigger", landSoundTrigger);
}

void fadeBGsoundsBR::onTriggerEnter(engine::Collider& other) {
    // The base makes its own player check and returns nothing, so the check is repeated before the
    // landing trigger is armed.
    fadeBGsounds::onTriggerEnter(other);
    if (isPlayer(other) && landSoundTrigger) landSoundTrigger->setActive(true);
}

void NightSoundTrigger::onTriggerEnter(engine::Collider& other) {
    // A collider that is not the player and a holder without a FadeNightSound both give nullptr,
    // so one test covers them.
    auto* night = isPlayer(other) ? engine::componentOn<FadeNightSound>(nightSoundHolder) : nullptr;
    if (!night) return;
    if (raises())
        night->fadeUp();
    else
        night->fadeDown();
}

void triggerForestSound::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) startRoutine(forestForThirtySeconds());
}

engine::Routine triggerForestSound::forestForThirtySeconds() {
    if (soundHolder) soundHolder->setActive(true);
    co_await engine::seconds(30);
    if (soundHolder) soundHolder->setActive(false);
}
