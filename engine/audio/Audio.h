#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AudioSource;

/// What a backend was asked to play: kept by the null backend for tests.
struct SoundPlayed {
    std::string clip;
    float volume = 1;
    Vec3 position;
    std::string source;  ///< object path of the source, empty for a sound at a point
    double time = 0;     ///< scaled game time of the request
};

/// The audio platform. The world and AudioSource talk only to this.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual bool isPlaying(const AudioSource& source) const = 0;
    /// A one-off sound through a source, over whatever it is playing.
    virtual void playOneShot(AudioSource& source, const std::string& clip, float volume) = 0;
    /// A one-off sound at a world position, not through any source.
    virtual void playAtPoint(const std::string& clip, Vec3 position, float volume) = 0;
    /// Called once per frame after the updates, with scaled game time.
    virtual void update(double /*time*/) {}
    /// Forget a source that is going away.
    virtual void release(AudioSource&) {}

    bool listenerPaused = false;
    float listenerVolume = 1;  ///< 0..1
};

/// Plays nothing and records every request; a sound "plays" for a second
/// unless it loops, so isPlaying behaves plausibly in headless runs.
class NullAudio : public AudioBackend {
public:
    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void playOneShot(AudioSource& source, const std::string& clip, float volume) override;
    void playAtPoint(const std::string& clip, Vec3 position, float volume) override;
    void update(double time) override { m_now = time; }
    void release(AudioSource& source) override;

    std::vector<SoundPlayed> played;
    static constexpr double kAssumedClipLength = 1.0;

private:
    struct Playing {
        const AudioSource* source;
        double start;
        bool loop;
    };
    std::vector<Playing> m_playing;
    double m_now = 0;
};

}  // namespace engine
