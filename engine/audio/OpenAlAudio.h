#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

class World;

struct OpenAlOptions {
    std::string device;              ///< output device name; empty: the system's default
    std::filesystem::path assetDir;  ///< holds sounds/<clip>.wav; empty: the build's generated assets
    int oneShotVoices = 32;          ///< voices shared by one-shots and sounds at a point, 1..200
};

/// Sound through OpenAL Soft. Clips are assetDir/sounds/<name>.wav, read
/// once on first use; a missing one plays nothing and is reported once.
///
/// Positions are the engine's (left-handed, metres). A spatial source is
/// at full volume within kReferenceDistance and falls off as 1/distance
/// out to kMaxDistance; a non-spatial one sounds the same everywhere.
/// OpenAL keeps one current context per process: have one of these at a time.
class OpenAlAudio : public AudioBackend {
public:
    static constexpr float kReferenceDistance = 1;  ///< metres
    static constexpr float kMaxDistance = 500;      ///< metres; no quieter beyond

    /// nullptr and a reason in whyNot when no device opens.
    static std::unique_ptr<OpenAlAudio> open(const OpenAlOptions& options, std::string& whyNot);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    /// Each update puts the listener at this world's first active, enabled
    /// Camera. nullptr (the start) leaves it where it is; clear it before
    /// the world goes if this backend outlives it.
    void setWorld(World* world) { m_world = world; }

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;
    void playOneShot(AudioSource& source, const std::string& clip, float volume) override;
    void playAtPoint(const std::string& clip, Vec3 position, float volume) override;
    /// Follows the camera and the sources, and applies listenerVolume and
    /// listenerPaused (paused holds every sound where it is).
    void update(double time) override;
    void release(AudioSource& source) override;

    const std::string& deviceName() const;
    /// Voices sounding now: source clips, one-shots and sounds at a point.
    int playingVoices() const;
    /// OpenAL errors met so far; the first few are also reported on stderr.
    int errorCount() const;

private:
    struct State;
    explicit OpenAlAudio(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
    World* m_world = nullptr;
};

/// The OpenAL backend, or NullAudio when no device opens, saying once on
/// stderr why and that the game runs silent.
std::unique_ptr<AudioBackend> openAudioOrSilence(const OpenAlOptions& options = {});

}  // namespace engine
