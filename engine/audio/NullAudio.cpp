/*
 * Records sound requests without playing them: played is a growing log, while m_playing holds the
 * sources that count as sounding. Both are stamped with m_now, which moves only when update is
 * called.
 */
#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void NullAudio::play(AudioSource& source) {
    // Removing the old entry first keeps one per source and restarts its assumed length.
    release(source);
    m_playing.push_back({&source, m_now, source.loop});
    played.push_back({source.clip, clamp01(source.volume), source.object().position(), source.object().path(), m_now});
}

void NullAudio::stop(AudioSource& source) { release(source); }

bool NullAudio::isPlaying(const AudioSource& source) const {
    return std::any_of(m_playing.begin(), m_playing.end(), [&](const Playing& p) {
        // A clip started at 2.0 counts as playing at 2.9 but not at 3.0.
        return p.source == &source && (p.loop || m_now - p.start < kAssumedClipLength);
    });
}

void NullAudio::playOneShot(AudioSource& source, const std::string& clip, float volume) {
    played.push_back({clip, clamp01(volume), source.object().position(), source.object().path(), m_now});
}

void NullAudio::playAtPoint(const std::string& clip, Vec3 position, float volume) {
    played.push_back({clip, clamp01(volume), position, "", m_now});
}

void NullAudio::release(AudioSource& source) {
    std::erase_if(m_playing, [&](const Playing& p) { return p.source == &source; });
}

}  // namespace engine
