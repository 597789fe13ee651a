#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::describe(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("playOnEnable", playOnEnable);
    f("spatial", spatial);
    f.method("play", [this] { play(); });
    f.method("stop", [this] { stop(); });
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

// A source that is switched off falls silent, as in the house when a room's object goes off.
void AudioSource::onDisable() { stop(); }

AudioSource::~AudioSource() {
    if (hasObject()) world().audio().release(*this);
}

void AudioSource::setVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::play() { world().audio().play(*this); }
void AudioSource::stop() { world().audio().stop(*this); }
bool AudioSource::isPlaying() const { return world().audio().isPlaying(*this); }
void AudioSource::playOneShot(const std::string& c, float v) { world().audio().playOneShot(*this, c, v); }

}  // namespace engine
