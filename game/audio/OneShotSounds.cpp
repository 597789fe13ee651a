/*
 * Plays short clips through two helpers: oneShotOnSource needs an AudioSource on the object, while
 * oneShotHere plays at the object's position without one. Both do nothing for an empty clip.
 * Trigger entries, bound methods and a polled flag lead to them; StopAllSound works on the
 * listener instead.
 */
#include "game/audio/OneShotSounds.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {
void oneShotOnSource(const engine::Behaviour& b, const std::string& clip) {
    if (clip.empty()) return;
    if (auto* source = b.object().getComponent<engine::AudioSource>()) source->playOneShot(clip);
}
void oneShotHere(const engine::Behaviour& b, const std::string& clip) {
    if (!clip.empty()) b.world().audio().playAtPoint(clip, b.object().position(), 1);
}
}  // namespace

void soundEffectsBeds::playerCaught() { oneShotHere(*this, PCaught); }

void endSound::created() { world().renderSettings().fog = false; }

void endSound::startEndSound() { oneShotHere(*this, playerEnd); }

void klockaRinger::update() {
    if (!startKlock) return;
    // Lowered at once, so that one raise gives one ring; left up, the bell would start again in
    // every frame.
    startKlock = false;
    oneShotOnSource(*this, klockljud);
    if (auto* anim = object().getComponent<engine::Animation>()) anim->play("Klocka");
}

void onlySound::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "golv") oneShotOnSource(*this, ObjectLjud);
}

void boxFall::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "Terrain") oneShotOnSource(*this, boxLjud);
}

void playSkiva::SkivLjud() { oneShotOnSource(*this, scarySound); }

engine::Routine generatorSound::startGen() {
    oneShotOnSource(*this, generatorStart);
    co_await engine::seconds(2);
    if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
}

// One flag on the world's audio, not a count: a single startSounds ends several stopSounds.
void StopAllSound::stopSounds() { world().audio().listenerPaused = true; }

void StopAllSound::startSounds() { world().audio().listenerPaused = false; }
