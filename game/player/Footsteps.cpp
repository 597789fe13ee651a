/*
 * Drives the walking feedback from flags that FPSControllerNEW sets: isWalking starts or stops the
 * head-bob clip and gates the steps, and walkGrus picks the sound list. The three operations are
 * also registered by name in describe(), so renaming one there breaks callers that use the name.
 */
#include "game/player/Footsteps.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/RandomClip.h"
#include "game/player/HeadBob.h"

void Footsteps::describe(engine::Fields& f) {
    f("footstepConcrete", footstepConcrete);
    f("footstepGrus", footstepGrus);
    f("isWalking", isWalking);
    f("walkGrus", walkGrus);
    f("headBob", headBob);
    f("day2", day2);
    f("day3", day3);
    f.method("walk", [this] { walk(); });
    f.method("stopwalk", [this] { stopwalk(); });
    f.method("step", [this] { step(); });
}

void Footsteps::walk() {
    auto* anim = engine::componentOn<engine::Animation>(headBob);
    // A running hurt animation is left alone, neither replaced by the bob nor stopped.
    if (!anim || anim->isPlaying("playerHurt")) return;
    if (isWalking)
        anim->play(headBobClip(day2, day3));
    else
        anim->stop(headBobClip(day2, day3));
}

void Footsteps::stopwalk() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->stop();
    if (auto* anim = engine::componentOn<engine::Animation>(headBob)) anim->stop(headBobClip(day2, day3));
}

void Footsteps::step() {
    // A footfall can still arrive after he has stopped; it must stay silent.
    if (!isWalking) return;
    const std::string* clip = randomClip(walkGrus ? footstepGrus : footstepConcrete, world().random());
    if (auto* source = object().getComponent<engine::AudioSource>(); source && clip) source->playOneShot(*clip, 1);
}
