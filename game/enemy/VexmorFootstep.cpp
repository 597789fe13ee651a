/*
 * Plays one random footfall per step call, picking the list by walkGrus at that moment. An empty
 * list or a missing audio source leaves the step silent.
 */
#include "game/enemy/VexmorFootstep.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/RandomClip.h"

void VexmorFootstep::describe(engine::Fields& f) {
    f("footstepVexmor", footstepVexmor);
    f("footstepGrusVexmor", footstepGrusVexmor);
    f("walkGrus", walkGrus);
    f.method("step", [this] { step(); });
}

void VexmorFootstep::step() {
    const std::string* clip = randomClip(walkGrus ? footstepGrusVexmor : footstepVexmor, world().random());
    if (auto* source = object().getComponent<engine::AudioSource>(); source && clip) source->playOneShot(*clip, 1);
}
