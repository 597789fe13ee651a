#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// A sound emitter on an object: one clip at a time, plus one-shots over it.
class AudioSource : public Behaviour {
public:
    std::string clip;
    float volume = 1;       ///< 0..1; setVolume keeps it there
    bool loop = false;
    bool playOnEnable = false;
    bool spatial = true;     ///< false: heard the same everywhere (music, menus)

    const char* typeName() const override { return "AudioSource"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~AudioSource() override;

    /// Stores the nearest bound for values outside 0..1.
    void setVolume(float v);
    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const std::string& clip, float volume = 1);
};

}  // namespace engine
