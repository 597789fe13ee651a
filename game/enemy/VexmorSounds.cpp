/*
 * Gives her two ways of being heard. startVexmorSound puts the drawn line on her own source as its
 * clip, replacing the one set before, while vexmorSkrattar plays at a point in the world and needs
 * no source.
 */
#include "game/enemy/VexmorSounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/RandomClip.h"

void VexmorSounds::describe(engine::Fields& f) {
    f("Vlaugh", Vlaugh);
    f("skratt", skratt);
    f.method("startVexmorSound", [this] { startVexmorSound(); });
    f.method("vexmorSkrattar", [this] { vexmorSkrattar(); });
}

void VexmorSounds::startVexmorSound() {
    auto* source = object().getComponent<engine::AudioSource>();
    const std::string* line = randomClip(Vlaugh, world().random());
    if (!source || !line) return;
    source->clip = *line;
    source->play();
}

void VexmorSounds::vexmorSkrattar() {
    if (!skratt.empty()) world().audio().playAtPoint(skratt, object().position(), 1);
}
