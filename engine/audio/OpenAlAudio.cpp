/*
 * Plays clips through OpenAL voices, with one lasting voice for each AudioSource that has played
 * and a shared, limited pool for one-shots and sounds at a point. Requests look up a cached clip
 * buffer, set up a voice and start it; update then moves the listener and refreshes the voices
 * from their sources each frame. The voice tables hold plain pointers to sources, so release must
 * be called before a source is destroyed. open has to succeed first, as everything else relies on
 * its device and current context.
 */
#include "engine/audio/OpenAlAudio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavClip.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The engine is left-handed with Z forward; OpenAL is right-handed with -Z forward.
void toAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The first active camera, unless it is disabled: then the first enabled one on an active object.
const Camera* listenerCamera(const World& world) {
    Camera* first = world.findComponent<Camera>();
    // Without an active camera this returns nullptr, and update then leaves the listener where it
    // last was.
    if (!first || first->enabled()) return first;
    for (const auto& o : world.objects()) {
        if (!o->active() || o->destroyed()) continue;
        for (const auto& c : o->components())
            if (auto* cam = dynamic_cast<const Camera*>(c.get()); cam && cam->enabled()) return cam;
    }
    return nullptr;
}

// Errors beyond this number are still counted, just not printed.
constexpr int kReportedErrors = 5;

}  // namespace

struct OpenAlAudio::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::filesystem::path soundDir;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;
    // The pause state last sent to the device, so update calls the extension only on a change.
    bool devicePaused = false;
    int errors = 0;

    std::unordered_map<std::string, ALuint> clips;  // 0: missing, already reported
    // Voices are added on a source's first play and kept through stop, until release deletes them.
    std::unordered_map<const AudioSource*, ALuint> mains;

    struct Shot {
        ALuint id = 0;
        const AudioSource* owner = nullptr;  // nullptr: at a point, or done
        float volume = 1;
        std::uint64_t started = 0;
    };
    // Grows on demand up to maxShots and is not shrunk, as finished voices are reused. Pointers
    // into it hold only until the next voice is added.
    std::vector<Shot> shots;
    std::size_t maxShots = 32;
    std::uint64_t serial = 0;

    // Reading the error also clears it, so each call reports at most one error from the steps
    // since the last read.
    void check(const char* what) {
        ALenum e = alGetError();
        if (e == AL_NO_ERROR) return;
        if (++errors <= kReportedErrors) std::fprintf(stderr, "vexmor: OpenAL error in %s: %s\n", what, alGetString(e));
    }

    // A paused voice counts as playing so that it is not handed out again. A voice that was never
    // started counts as free, and so does one whose query fails.
    bool playing(ALuint id) const {
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    ALuint newSource() {
        ALuint id = 0;
        alGenSources(1, &id);
        // An error left over from earlier calls would look like a failed creation here; the check
        // ending play, stop and the others clears it beforehand.
        if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: the caller plays nothing
        // With the distance model set in open, a source 4 m away plays at a quarter of its gain,
        // and one within 1 m at full gain.
        alSourcef(id, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(id, AL_MAX_DISTANCE, kMaxDistance);
        alSourcef(id, AL_ROLLOFF_FACTOR, 1);
        check("creating a voice");
        return id;
    }

    ALuint clip(const std::string& name) {
        if (name.empty()) return 0;
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        std::string error;
        ALuint buffer = 0;
        if (auto c = loadMonoClip(soundDir / (name + ".wav"), error)) {
            // OpenAL copies the samples, so the loaded clip may go when this block ends. The size
            // is in bytes, two per 16-bit sample.
            alGenBuffers(1, &buffer);
            alBufferData(buffer, AL_FORMAT_MONO16, c->samples.data(), static_cast<ALsizei>(c->samples.size() * 2),
                         c->sampleRate);
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &buffer);
                buffer = 0;
                error = "OpenAL would not take it";
            }
        }
        if (!buffer) std::fprintf(stderr, "vexmor: sound clip \"%s\" not played: %s\n", name.c_str(), error.c_str());
        // Failures are stored as 0 too, so a missing file is neither read nor reported again, even
        // if it appears later.
        clips.emplace(name, buffer);
        return buffer;
    }

    // Where a voice of this source sounds, and how loud.
    void place(ALuint id, const AudioSource& source, float gain) {
        alSourcef(id, AL_GAIN, gain);
        // A non-spatial source is placed relative to the listener at distance zero, so it sounds
        // the same wherever the camera goes.
        alSourcei(id, AL_SOURCE_RELATIVE, source.spatial ? AL_FALSE : AL_TRUE);
        ALfloat p[3] = {0, 0, 0};
        if (source.spatial) toAl(source.object().position(), p);
        alSourcefv(id, AL_POSITION, p);
    }

    // A free one-shot voice, a new one while under the limit, else the oldest.
    Shot* freeShot() {
        for (Shot& s : shots)
            if (!playing(s.id)) return &s;
        // If OpenAL has no voice left, this falls through to taking over the oldest, and only an
        // empty pool yields nullptr.
        if (shots.size() < maxShots)
            if (ALuint id = newSource()) return &shots.emplace_back(Shot{id});
        if (shots.empty()) return nullptr;
        return &*std::min_element(shots.begin(), shots.end(),
                                  [](const Shot& a, const Shot& b) { return a.started < b.started; });
    }

    // Prepares a voice but does not start it: the caller sets owner, gain and position, then plays
    // it.
    Shot* startShot(ALuint buffer, float volume) {
        Shot* s = freeShot();
        if (!s) return nullptr;
        // OpenAL refuses a new buffer on a voice that is playing or paused, so it must be stopped
        // first.
        alSourceStop(s->id);
        alSourcei(s->id, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s->id, AL_LOOPING, AL_FALSE);
        s->volume = clamp01(volume);
        // Increases with every start, so the smallest number marks the oldest shot.
        s->started = ++serial;
        return s;
    }
};

std::unique_ptr<OpenAlAudio> OpenAlAudio::open(const OpenAlOptions& options, std::string& whyNot) {
    auto st = std::make_unique<State>();
    st->device = alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
    if (!st->device) {
        whyNot = options.device.empty() ? "no sound output device could be opened"
                                        : "the sound device \"" + options.device + "\" could not be opened";
        return nullptr;
    }
    st->context = alcCreateContext(st->device, nullptr);
    if (!st->context || !alcMakeContextCurrent(st->context)) {
        // The error text is fetched while the device is still open, before the clean-up below.
        whyNot = std::string("the sound device would not start: ") + alcGetString(st->device, alcGetError(st->device));
        if (st->context) alcDestroyContext(st->context);
        alcCloseDevice(st->device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(st->device, ALC_DEVICE_SPECIFIER);
    st->deviceName = name ? name : "";
    if (alcIsExtensionPresent(st->device, "ALC_SOFT_pause_device")) {
        st->pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(st->device, "alcDevicePauseSOFT"));
        st->resumeDevice = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(st->device, "alcDeviceResumeSOFT"));
        // Keeps both functions or neither, because update tests only pauseDevice before using
        // either.
        if (!st->pauseDevice || !st->resumeDevice) st->pauseDevice = nullptr, st->resumeDevice = nullptr;
    }
    st->soundDir = (options.assetDir.empty() ? std::filesystem::path(VEXMOR_ASSET_DIR) : options.assetDir) / "sounds";
    // At least one voice is allowed whatever the option says: 0 becomes 1, and 500 becomes 200.
    st->maxShots = static_cast<std::size_t>(std::clamp(options.oneShotVoices, 1, 200));
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Drops any error from the set-up so that the first voice creation does not mistake it for its
    // own.
    alGetError();
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(st)));
}

OpenAlAudio::OpenAlAudio(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// The order matters: voices go before buffers, because OpenAL will not delete a buffer still
// attached to a voice, and the context must stop being current before it is destroyed.
OpenAlAudio::~OpenAlAudio() {
    State& s = *m_state;
    alcMakeContextCurrent(s.context);
    for (auto& [source, id] : s.mains) alDeleteSources(1, &id);
    for (auto& shot : s.shots) alDeleteSources(1, &shot.id);
    for (auto& [name, buffer] : s.clips)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
}

// Starts the source's clip from the beginning, cutting off what its own voice was playing but not
// its one-shots. A clip that cannot be loaded leaves the voice stopped and empty.
void OpenAlAudio::play(AudioSource& source) {
    State& s = *m_state;
    auto it = s.mains.find(&source);
    if (it == s.mains.end()) {
        ALuint id = s.newSource();
        if (!id) return;
        it = s.mains.emplace(&source, id).first;
    }
    ALuint id = it->second;
    alSourceStop(id);
    ALuint buffer = s.clip(source.clip);
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer) {
        s.place(id, source, clamp01(source.volume));
        alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(id);
    }
    s.check("play");
}

void OpenAlAudio::stop(AudioSource& source) {
    State& s = *m_state;
    if (auto it = s.mains.find(&source); it != s.mains.end()) alSourceStop(it->second);
    // Stopping a source silences its one-shots too.
    for (auto& shot : s.shots)
        if (shot.owner == &source) {
            alSourceStop(shot.id);
            // Without an owner, update no longer follows the pointer, which release relies on
            // before the source goes away.
            shot.owner = nullptr;
        }
    s.check("stop");
}

// Looks only at the source's own voice; its one-shots do not count.
bool OpenAlAudio::isPlaying(const AudioSource& source) const {
    auto it = m_state->mains.find(&source);
    return it != m_state->mains.end() && m_state->playing(it->second);
}

void OpenAlAudio::playOneShot(AudioSource& source, const std::string& clip, float volume) {
    State& s = *m_state;
    ALuint buffer = s.clip(clip);
    if (!buffer) return;
    if (State::Shot* shot = s.startShot(buffer, volume)) {
        shot->owner = &source;
        // The shot keeps its own volume apart from the source's, so update can apply later source
        // changes: 0.5 on a source at 0.5 plays at 0.25.
        s.place(shot->id, source, shot->volume * clamp01(source.volume));
        alSourcePlay(shot->id);
    }
    s.check("playOneShot");
}

void OpenAlAudio::playAtPoint(const std::string& clip, Vec3 position, float volume) {
    State& s = *m_state;
    ALuint buffer = s.clip(clip);
    if (!buffer) return;
    if (State::Shot* shot = s.startShot(buffer, volume)) {
        // A reused voice may still name its previous owner, and update would then move this sound
        // to that source.
        shot->owner = nullptr;
        ALfloat p[3];
        toAl(position, p);
        alSourcef(shot->id, AL_GAIN, shot->volume);
        alSourcei(shot->id, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(shot->id, AL_POSITION, p);
        alSourcePlay(shot->id);
    }
    s.check("playAtPoint");
}

void OpenAlAudio::update(double) {
    State& s = *m_state;
    if (m_world)
        if (const Camera* cam = listenerCamera(*m_world)) {
            const Object& o = cam->object();
            ALfloat p[3], orientation[6];
            // OpenAL takes the orientation as six numbers, the forward vector followed by the up
            // vector.
            toAl(o.position(), p);
            toAl(o.forward(), orientation);
            toAl(o.up(), orientation + 3);
            alListenerfv(AL_POSITION, p);
            alListenerfv(AL_ORIENTATION, orientation);
        }

    // Pausing the device holds every voice where it is; without the extension, silence stands in.
    if (s.pauseDevice && listenerPaused != s.devicePaused) {
        (listenerPaused ? s.pauseDevice : s.resumeDevice)(s.device);
        s.devicePaused = listenerPaused;
    }
    // In the silent fallback the voices keep running, so clips move on or end during the pause.
    alListenerf(AL_GAIN, listenerPaused && !s.pauseDevice ? 0.0f : clamp01(listenerVolume));

    // Sources move, fade and change their loop flag while they play.
    for (auto& [source, id] : s.mains) {
        s.place(id, *source, clamp01(source->volume));
        alSourcei(id, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
    }
    for (auto& shot : s.shots) {
        // Sounds at a point have no owner and stay where they were started.
        if (!shot.owner) continue;
        if (s.playing(shot.id)) s.place(shot.id, *shot.owner, shot.volume * clamp01(shot.owner->volume));
        else shot.owner = nullptr;
    }
    s.check("update");
}

// Stopping first also detaches the source's one-shots, whose voices stay in the pool. A source
// that never played has no voice to delete.
void OpenAlAudio::release(AudioSource& source) {
    State& s = *m_state;
    stop(source);
    if (auto it = s.mains.find(&source); it != s.mains.end()) {
        alDeleteSources(1, &it->second);
        s.mains.erase(it);
    }
    s.check("release");
}

const std::string& OpenAlAudio::deviceName() const { return m_state->deviceName; }

int OpenAlAudio::playingVoices() const {
    int n = 0;
    for (auto& [source, id] : m_state->mains) n += m_state->playing(id);
    for (auto& shot : m_state->shots) n += m_state->playing(shot.id);
    return n;
}

int OpenAlAudio::errorCount() const { return m_state->errors; }

// The world is not set here, so the listener does not follow a camera until setWorld is called.
std::unique_ptr<AudioBackend> openAudioOrSilence(const OpenAlOptions& options) {
    std::string whyNot;
    if (auto audio = OpenAlAudio::open(options, whyNot)) return audio;
    std::fprintf(stderr, "vexmor: %s; the game runs silent\n", whyNot.c_str());
    return std::make_unique<NullAudio>();
}

}  // namespace engine
