/*
 * Alerts the enemy, places a marker and plays a sound, in that order. The falling variant counts
 * physics steps since it was enabled and rejects landings until two have passed.
 */
#include "game/world/NoiseSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void NoiseSource::describe(engine::Fields& f) {
    f("Vexmor", Vexmor);
    f("spawnObject", spawnObject);
}

void NoiseSource::created() {
    if (engine::Object* vexmor = world().find("VexmorParent")) Vexmor = vexmor->ref();
}

void NoiseSource::makeNoise(MarkerProtocol protocol, const std::string& sound, SearchTimer timer) {
    hearNoise(Vexmor, timer);
    // The alert above goes out even when no marker is placed; the sound does not.
    if (placeNoiseMarker(*this, spawnObject, protocol)) playSound(sound);
}

void NoiseSource::playSound(const std::string& clip) const {
    if (clip.empty()) return;
    if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

void FallingNoiseSource::fixedUpdate() {
    // Stops at 2, all that landsOn needs, so it cannot overflow.
    if (m_liveSteps < 2) ++m_liveSteps;
}

// Contacts present when it comes on are reported in its first step.
bool FallingNoiseSource::landsOn(const engine::Collider& surface, const char* tag) const {
    return m_liveSteps >= 2 && surface.object().tag == tag;
}
