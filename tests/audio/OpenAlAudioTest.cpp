/*
 * Checks the OpenAL backend against the real library, in three groups that differ by the driver
 * OpenAL Soft is told to use. The null-driver tests read voice, gain and listener state back
 * through AL calls while clips run in real time. The wave-driver tests let a scene mix into a
 * file, close the device, and measure the peak or energy of each channel. The last group has no
 * usable driver and checks the silent fallback. Each test names its driver before it touches
 * OpenAL, and engine changes are expected to show in AL only after a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include <AL/al.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudio.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "tests/audio/AudioFiles.h"

using namespace engine;
using namespace audiotest;

namespace {

// OpenAL Soft reads its configuration once, when a process first opens a
// device. So each test names the driver it needs before that, and a test
// needing another driver than the process already chose is skipped; ctest
// runs every test in a process of its own, so there none are.
enum class Driver { Null, Wave, Missing };

// State shared by the tests of one process: the directory for the configuration and the mixed
// file, and the driver picked first. An empty chosen means that OpenAL has not been set up yet.
struct AlConfig {
    TempDir dir;
    std::optional<Driver> chosen;
    std::filesystem::path waveFile() const { return dir.path() / "mixed.wav"; }
};

// A local static is built on first use and destroyed at process exit, so the directory outlasts
// the tests that write into it and is then removed.
AlConfig& alConfig() {
    static AlConfig config;
    return config;
}

// The first call fixes the driver for the process and returns true. Later calls only compare:
// after Null, another Null gives true and Wave gives false, with the environment left as it was.
bool useDriver(Driver driver) {
    AlConfig& c = alConfig();
    if (c.chosen) return *c.chosen == driver;
    c.chosen = driver;
    // Stereo 16-bit output without HRTF, so the wave file shows plain left/right panning.
    auto conf = c.dir.path() / "alsoft.conf";
    std::ofstream(conf) << "[general]\nchannels=stereo\nsample-type=int16\nfrequency=44100\nhrtf=false\n"
                        << "[wave]\nfile=" << c.waveFile().string() << "\n";
    // A name that matches no backend leaves OpenAL Soft nothing to open, which is how the machine
    // is made to look as if it had no sound device.
    const char* drivers = driver == Driver::Null ? "null" : driver == Driver::Wave ? "wave" : "vexmor-no-such-driver";
    // Both variables replace values from the caller's environment (the 1 means overwrite), so a
    // developer's own OpenAL setup does not change the results.
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", drivers, 1);
    return true;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. It has to
// be written directly in the test body to end the test.
#define USE_DRIVER(d) \
    if (!useDriver(d)) GTEST_SKIP() << "this process already set OpenAL up for another driver; run this test alone"

// Polls every 10 ms against a steady clock, so a change of the system time does not shorten or
// stretch the wait. The check after the loop catches a condition that came true during the last
// sleep.
bool waitUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A world on the OpenAL backend, with clips "short" (0.1 s) and "long" (10 s).
struct Speakers {
    // Declared first and so destroyed last: the clips stay on disk until the runtime, which owns
    // the backend, is gone.
    TempDir assets;
    // Not owned. It points into the backend held by rt and stays null when opening failed, which
    // is what ok() reports.
    OpenAlAudio* audio = nullptr;
    std::unique_ptr<Runtime> rt;
    Object* camera = nullptr;

    // Writes the clips before the backend opens and overrides the caller's assetDir with their
    // directory. If opening fails, the failure is recorded here but rt and camera stay null, so
    // ok() must be asked before the other members are used.
    explicit Speakers(OpenAlOptions options = {}) {
        writeTone(assets.path() / "sounds" / "short.wav", 0.1);
        writeTone(assets.path() / "sounds" / "long.wav", 10.0);
        options.assetDir = assets.path();
        std::string why;
        auto backend = OpenAlAudio::open(options, why);
        if (!backend) {
            ADD_FAILURE() << "OpenAL did not open: " << why;
            return;
        }
        // Taken before the move below, which leaves backend empty.
        audio = backend.get();
        Runtime::Options ro;
        ro.audio = std::move(backend);
        rt = std::make_unique<Runtime>(SettingsStore::inMemory(), std::move(ro));
        // The world exists only once the runtime has been built, so the backend, which went in as
        // an option, learns of it afterwards.
        audio->setWorld(&rt->world());
        camera = world().createObject("Main Camera");
        camera->addComponent<Camera>();
    }
    bool ok() const { return audio != nullptr; }
    World& world() { return rt->world(); }
    void frame() { world().frame(World::kHeadlessFrame); }

    // Creates a speaker that is not yet playing. The object belongs to the world, so the reference
    // is good only until that object is destroyed.
    AudioSource& source(const std::string& clip, Vec3 at = {}, bool spatial = true) {
        Object* o = world().createObject("Speaker " + clip);
        o->setLocalPosition(at);
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip;
        s->spatial = spatial;
        return *s;
    }
};

// The return leaves the test body, so this too must be a macro. The constructor has already
// reported the failure; the extra arguments, if there are some, become the options.
#define OPEN_SPEAKERS(name, ...)   \
    Speakers name{__VA_ARGS__};    \
    if (!name.ok()) return

// The AL sources now playing. OpenAL Soft numbers its sources from 1, so a scan finds them.
std::vector<ALuint> playingAlSources() {
    std::vector<ALuint> out;
    for (ALuint id = 1; id < 1024; ++id) {
        // Numbers in the range that name no source are skipped, since asking for their state would
        // raise an AL error.
        if (!alIsSource(id)) continue;
        ALint state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) out.push_back(id);
    }
    return out;
}

struct AlVoice {
    Vec3 position;
    float gain = 0;
    bool relative = false;
};

// Reads the values from the library itself and not from the engine's components, so the tests see
// what really arrived there.
AlVoice voice(ALuint id) {
    AlVoice v;
    alGetSource3f(id, AL_POSITION, &v.position.x, &v.position.y, &v.position.z);
    alGetSourcef(id, AL_GAIN, &v.gain);
    ALint rel = 0;
    alGetSourcei(id, AL_SOURCE_RELATIVE, &rel);
    v.relative = rel == AL_TRUE;
    return v;
}

}  // namespace

// With the null driver: what plays, for how long, and where ------------------

TEST(OpenAlNull, SourcesPlayUntilTheirClipRunsOutUnlessTheyLoop) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    struct Case {
        const char* clip;
        bool loop;
        bool keepsPlaying;
    };
    // The looped case uses the 0.1 s clip, so that only looping can keep it going. The 10 s clip
    // is still far from its end when the test looks.
    const Case cases[] = {{"short", false, false}, {"short", true, true}, {"long", false, true}};
    std::vector<AudioSource*> sources;
    for (const Case& c : cases) {
        AudioSource& src = s.source(c.clip);
        src.loop = c.loop;
        src.play();
        EXPECT_TRUE(src.isPlaying()) << c.clip << (c.loop ? " looped" : "") << " right after play";
        sources.push_back(&src);
    }
    // The mixer runs in real time; a busy machine may hold it up a little.
    EXPECT_TRUE(waitUntil([&] { return !sources[0]->isPlaying(); }, 3)) << "the 0.1 s clip ends";
    // Twice the length of the short clip: had the loop flag been lost, the second source would
    // have run out by now.
    sleepFor(0.2);
    s.frame();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].clip) + (cases[i].loop ? " looped" : ""));
        EXPECT_EQ(sources[i]->isPlaying(), cases[i].keepsPlaying);
        sources[i]->stop();
        EXPECT_FALSE(sources[i]->isPlaying()) << "after stop";
    }
    EXPECT_EQ(s.audio->errorCount(), 0);
}

// Follows the voice count through each step: a clip and its one-shot make 2, the idle source's
// one-shot 3, the sound at a point 4. Stopping music takes away 2 and stopping idle 1, which
// leaves the sound at the point.
TEST(OpenAlNull, OneShotsSoundOverTheirSourceAndStopWithIt) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    AudioSource& music = s.source("long");
    AudioSource& idle = s.source("long", {5, 0, 0});
    music.play();
    music.playOneShot("long", 0.5f);
    EXPECT_EQ(s.audio->playingVoices(), 2) << "the one-shot does not replace the clip";
    idle.playOneShot("long");
    EXPECT_FALSE(idle.isPlaying()) << "a one-shot is not the source's own clip";
    s.audio->playAtPoint("long", {1, 2, 3}, 1);
    EXPECT_EQ(s.audio->playingVoices(), 4);

    music.stop();
    EXPECT_EQ(s.audio->playingVoices(), 2) << "stop silences the source's clip and its one-shots";
    idle.stop();
    EXPECT_EQ(s.audio->playingVoices(), 1) << "a sound at a point belongs to no source";
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, AMissingClipPlaysNothingAndIsReportedOncePerName) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    AudioSource& src = s.source("noSuchClip");
    // Capturing starts before the first play, because the report comes once per name and would
    // otherwise be missed.
    testing::internal::CaptureStderr();
    src.play();
    src.play();
    src.playOneShot("noSuchClip");
    s.audio->playAtPoint("noSuchClip", {}, 1);
    s.audio->playAtPoint("otherMissingClip", {}, 1);
    s.frame();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(s.audio->playingVoices(), 0);
    // Counts occurrences in the captured text. The quotes belong to the search, so a name is
    // counted only where the message quotes it.
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"noSuchClip\""), 1) << err;
    EXPECT_EQ(count("\"otherMissingClip\""), 1) << err;
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, VoicesFollowTheirSourceEveryFrame) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    AudioSource& src = s.source("long", {1, 2, 3});
    src.play();
    src.playOneShot("long", 0.5f);
    // The numbers are taken once and used for the rest of the test, so it also shows that the same
    // two AL sources are updated in place and not replaced.
    auto voices = playingAlSources();
    ASSERT_EQ(voices.size(), 2u);

    struct Step {
        const char* what;
        Vec3 position;
        float volume;
        float clipGain;  // the one-shot's is half of it
    };
    // Volume 3 must give 1 for the clip and 0.5 for the one-shot. The source's volume is therefore
    // clamped before the one-shot's own scale is applied; clamping the product 1.5 would give 1
    // for both.
    const Step steps[] = {
        {"moved", {4, 0, -2}, 1, 1},
        {"faded", {4, 0, -2}, 0.25f, 0.25f},
        {"too loud is full volume", {4, 0, -2}, 3, 1},
        {"below zero is silence", {4, 0, -2}, -1, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        src.object().setLocalPosition(st.position);
        src.volume = st.volume;
        s.frame();
        for (ALuint id : voices) {
            AlVoice v = voice(id);
            EXPECT_FALSE(v.relative);
            // OpenAL's Z points the other way.
            EXPECT_EQ(v.position, (Vec3{st.position.x, st.position.y, -st.position.z}));
        }
        // Which of the two numbers is the clip is not known here, so the louder is taken as the
        // clip and the quieter as the one-shot.
        EXPECT_FLOAT_EQ(std::max(voice(voices[0]).gain, voice(voices[1]).gain), st.clipGain);
        EXPECT_FLOAT_EQ(std::min(voice(voices[0]).gain, voice(voices[1]).gain), st.clipGain * 0.5f);
    }

    // Switched while both voices are playing, so the change has to reach running voices and not
    // just new ones.
    src.spatial = false;
    s.frame();
    for (ALuint id : voices) {
        AlVoice v = voice(id);
        EXPECT_TRUE(v.relative) << "a non-spatial source sounds at the listener";
        EXPECT_EQ(v.position, (Vec3{0, 0, 0}));
    }
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, TheListenerIsTheFirstActiveEnabledCamera) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    // Two cameras that must be passed over come first: one with its component disabled, one on an
    // inactive object. Only the third qualifies.
    s.camera->getComponent<Camera>()->setEnabled(false);
    Object* off = s.world().createObject("Switched-off camera");
    off->addComponent<Camera>();
    off->setActive(false);
    Object* used = s.world().createObject("Hall camera");
    used->addComponent<Camera>();
    used->setLocalPosition({1, 2, 3});
    used->setEulerAngles({0, 90, 0});
    s.frame();

    Vec3 p, at, up;
    // AL returns the orientation as six floats, the facing direction first and then the up vector.
    ALfloat o[6];
    alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
    alGetListenerfv(AL_ORIENTATION, o);
    at = {o[0], o[1], o[2]};
    up = {o[3], o[4], o[5]};
    EXPECT_EQ(p, (Vec3{1, 2, -3}));
    // Turned right by 90 degrees, it faces the engine's +X, which OpenAL shares.
    EXPECT_NEAR(at.x, 1, 1e-5);
    EXPECT_NEAR(at.z, 0, 1e-5);
    EXPECT_NEAR(up.y, 1, 1e-5);

    // The main camera is still disabled, so the one switched on here is the only candidate left.
    used->setActive(false);
    off->setActive(true);
    off->setLocalPosition({7, 0, 0});
    s.frame();
    alGetListener3f(AL_POSITION, &p.x, &p.y, &p.z);
    EXPECT_EQ(p, (Vec3{7, 0, 0})) << "the listener moves to the next camera";
}

TEST(OpenAlNull, ListenerVolumeIsClampedAndPauseHoldsEverySound) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    // The last pair puts the volume back to 1 for the pause check below.
    const std::pair<float, float> volumes[] = {{0.25f, 0.25f}, {3, 1}, {-1, 0}, {1, 1}};
    for (auto [asked, applied] : volumes) {
        s.audio->listenerVolume = asked;
        s.frame();
        // Starts at a value that no row expects, so a query that wrote nothing would fail the
        // comparison.
        ALfloat gain = -1;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, applied) << "listenerVolume " << asked;
    }

    AudioSource& src = s.source("short");
    src.play();
    s.audio->listenerPaused = true;
    s.frame();
    // Four times the clip's length, so a clip that was not held would have ended well before the
    // check.
    sleepFor(0.4);
    EXPECT_TRUE(src.isPlaying()) << "a 0.1 s clip is held while the listener is paused";
    s.audio->listenerPaused = false;
    s.frame();
    EXPECT_TRUE(waitUntil([&] { return !src.isPlaying(); }, 2)) << "and finishes once it is not";
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, OneShotVoicesAreCappedAndReused) {
    USE_DRIVER(Driver::Null);
    OpenAlOptions options;
    options.oneShotVoices = 4;
    OPEN_SPEAKERS(s, options);
    AudioSource& src = s.source("long", {5, 0, 0});
    for (int i = 0; i < 10; ++i) src.playOneShot("long");
    // The 10 one-shots have filled the 4 voices, so each of these 3 has to take one over. One
    // voice is left to src, which stands at x = 5 so that the positions tell the two kinds apart.
    for (int i = 0; i < 3; ++i) s.audio->playAtPoint("long", {0, 0, 1}, 1);
    EXPECT_EQ(s.audio->playingVoices(), 4);
    int atPoint = 0;
    for (ALuint id : playingAlSources()) atPoint += voice(id).position == Vec3{0, 0, -1};
    EXPECT_EQ(atPoint, 3) << "the oldest give way to the newest";
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, ASourceThatGoesAwaySilencesItsVoices) {
    USE_DRIVER(Driver::Null);
    OPEN_SPEAKERS(s);
    AudioSource& src = s.source("long");
    src.play();
    src.playOneShot("long");
    // src must not be used from here on; the checks below go through the backend only.
    s.world().destroy(&src.object());
    s.frame();
    EXPECT_EQ(s.audio->playingVoices(), 0);
    s.frame();  // a voice still pointing at the gone source would be read here
    EXPECT_EQ(s.audio->errorCount(), 0);
}

TEST(OpenAlNull, OpensNamedDevicesAndRefusesUnknownOnes) {
    USE_DRIVER(Driver::Null);
    struct Case {
        const char* device;
        bool opens;
    };
    // An empty name asks for the default device, and "No Output" is what OpenAL Soft calls the
    // device of its null driver.
    const Case cases[] = {{"", true}, {"No Output", true}, {"Sound Blaster 16", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        OpenAlOptions options;
        options.device = c.device;
        std::string why;
        auto audio = OpenAlAudio::open(options, why);
        EXPECT_EQ(audio != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_NE(why.find(c.device), std::string::npos) << "the reason names the device: " << why;
        }
    }
}

// With the wave writer: what reaches the mixed output ---------------------------

namespace {

// Sets a scene up on a fresh device, lets it mix, closes the device and reads what it wrote.
std::optional<Wav> mixed(const std::function<void(Speakers&)>& scene, double seconds = 0.35) {
    {
        // The inner block closes the device before the file is read, so the wave writer has
        // finished with it. Each call writes to the same path, so a result has to be read before
        // the next scene is mixed.
        Speakers s;
        if (!s.ok()) return std::nullopt;
        // Puts the listener at the camera before the scene starts a sound.
        s.frame();
        scene(s);
        s.frame();
        // The mixer runs on real time and not on frames, so only waiting here makes the output
        // longer.
        sleepFor(seconds);
        s.frame();
    }
    return readWav(alConfig().waveFile());
}

constexpr int kAudible = 1000;  // of 32767; the test tone peaks at 16383

}  // namespace

TEST(OpenAlWave, WhatPlaysReachesTheOutput) {
    USE_DRIVER(Driver::Wave);
    struct Case {
        const char* what;
        std::function<void(Speakers&)> scene;
        bool audible;
    };
    // The audible scenes sit one metre straight ahead, where distance does not yet weaken the
    // tone, so its peak is far above the threshold.
    const Case cases[] = {
        {"nothing", [](Speakers&) {}, false},
        {"a source", [](Speakers& s) { s.source("long", {0, 0, 1}).play(); }, true},
        {"a one-shot", [](Speakers& s) { s.source("long", {0, 0, 1}).playOneShot("long"); }, true},
        {"a sound at a point", [](Speakers& s) { s.audio->playAtPoint("long", {0, 0, 1}, 1); }, true},
        {"a source at volume 0", [](Speakers& s) { AudioSource& a = s.source("long"); a.volume = 0; a.play(); }, false},
        {"a muted listener",
         [](Speakers& s) {
             s.audio->listenerVolume = 0;
             s.source("long").play();
         },
         false},
        {"a paused listener",
         [](Speakers& s) {
             s.audio->listenerPaused = true;
             // Lets the pause take effect before the sound starts; otherwise a moment of it could
             // be mixed first.
             s.frame();
             s.source("long").play();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = mixed(c.scene);
        ASSERT_TRUE(out) << "no wave file at " << alConfig().waveFile();
        EXPECT_EQ(out->channels, 2);
        if (c.audible) {
            EXPECT_GT(out->seconds(), 0.1) << "the writer ran";
            EXPECT_GT(peak(*out), kAudible);
        } else {
            EXPECT_LT(peak(*out), kAudible);
        }
    }
}

TEST(OpenAlWave, SpatialSoundsPanWithTheListener) {
    USE_DRIVER(Driver::Wave);
    enum Side { Left, Right, Both };
    struct Case {
        const char* what;
        Vec3 source;
        bool spatial;
        float cameraYaw;  // degrees, turning right
        Side louder;
    };
    const Case cases[] = {
        {"+X is right of a camera facing +Z", {3, 0, 0}, true, 0, Right},
        {"-X is left of it", {-3, 0, 0}, true, 0, Left},
        {"turned round, +X is on the left", {3, 0, 0}, true, 180, Left},
        {"turned right, +Z is on the left", {0, 0, 3}, true, 90, Left},
        {"straight ahead is in both ears", {0, 0, 3}, true, 0, Both},
        {"a non-spatial source ignores where it is", {3, 0, 0}, false, 0, Both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto out = mixed([&](Speakers& s) {
            s.camera->setEulerAngles({0, c.cameraYaw, 0});
            // Applies the turn before the sound starts, so that nothing is mixed with the old
            // orientation, which would add energy to the wrong side.
            s.frame();
            s.source("long", c.source, c.spatial).play();
        });
        ASSERT_TRUE(out);
        ASSERT_EQ(out->channels, 2);
        double left = energy(*out, 0), right = energy(*out, 1);
        // Rules out silence, for which the ratio left / right would be 0 / 0.
        ASSERT_GT(left + right, 0);
        switch (c.louder) {
            // Energy grows with the square of the amplitude, so a factor of 4 asks for about twice
            // the amplitude on the louder side.
            case Right: EXPECT_GT(right, 4 * left); break;
            case Left: EXPECT_GT(left, 4 * right); break;
            case Both: EXPECT_NEAR(left / right, 1, 0.5); break;
        }
    }
}

TEST(OpenAlWave, FartherSoundsAreQuieter) {
    USE_DRIVER(Driver::Wave);
    // Sums both ears for a source straight ahead. Without an output file it yields 0, which the
    // check on near turns into a failure.
    auto loudnessAt = [](float metres) {
        auto out = mixed([&](Speakers& s) { s.source("long", {0, 0, metres}).play(); });
        return out ? energy(*out, 0) + energy(*out, 1) : 0.0;
    };
    double near = loudnessAt(2), far = loudnessAt(20), close = loudnessAt(0.5);
    ASSERT_GT(near, 0);
    // A tenth of the amplitude means a hundredth of the energy. The limit of a tenth leaves room
    // for runs that mixed for slightly different times, since energy adds up over the whole file.
    EXPECT_LT(far, near / 10) << "1/distance: a tenth of the amplitude at ten times the distance";
    // At 0.5 m the gain is 1 and at 2 m it is 0.5, so the energies differ by 4; ratios from 2.5 to
    // 5.5 pass.
    EXPECT_NEAR(close / near, 4, 1.5) << "full volume within a metre, so twice the amplitude of 2 m";
}

// With no device at all ----------------------------------------------------------

TEST(OpenAlNoDevice, OpenFailsWithAReasonAndTheFallbackRunsSilent) {
    USE_DRIVER(Driver::Missing);
    std::string why;
    // Opening reports failure through a null result and the text in why, which is compared with
    // the fallback's message below.
    EXPECT_EQ(OpenAlAudio::open({}, why), nullptr);
    EXPECT_FALSE(why.empty());

    testing::internal::CaptureStderr();
    auto fallback = openAudioOrSilence();
    std::string err = testing::internal::GetCapturedStderr();
    // The caller still gets a usable audio object, one that plays nothing, and not a null pointer.
    EXPECT_NE(dynamic_cast<NullAudio*>(fallback.get()), nullptr);
    EXPECT_NE(err.find("runs silent"), std::string::npos) << err;
    EXPECT_NE(err.find(why), std::string::npos) << "and says why: " << err;
}
