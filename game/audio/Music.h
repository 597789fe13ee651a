#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Plays or stops its source as the scene's playMusic says.
class fadeMusic : public engine::Behaviour {
public:
    bool playMusic = false, musicOn = false;
    const char* typeName() const override { return "fadeMusic"; }
    void describe(engine::Fields& f) override {
        f("playMusic", playMusic);
        f("musicOn", musicOn);
    }
    void update() override;
};

/// The teddy's music: fades in to 0.7 the first time it is asked for in a
/// scene, and only fades out after that.
class fadeUpDownTeddyMusic : public engine::Behaviour {
public:
    bool playerCaught = false, startFade = false, musicOn = false, startMusic = false, stopMusic = false;
    float volume = 0;  ///< mirrors the source's volume
    const char* typeName() const override { return "fadeUpDownTeddyMusic"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// The options' music switch, on the source of the main music.
class stopMusik : public engine::Behaviour {
public:
    bool musicOnOff = true;
    const char* typeName() const override { return "stopMusik"; }
    void describe(engine::Fields& f) override {
        f("musicOnOff", musicOnOff);
        f.method("turnOn", [this] { turnOn(); });
        f.method("turnOff", [this] { turnOff(); });
    }
    void created() override;
    void turnOn();
    void turnOff();
};

/// Music of a screen: plays when created; the scene binds its fades.
class PlayMusic : public engine::Behaviour {
public:
    std::string screenSound;  ///< clip
    float volume = 0;
    bool fading = false;
    const char* typeName() const override { return "PlayMusic"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void fadeUp();
    void fadeDown();
    void stopAudio();
};

/// Crickets that start rising seven seconds into the scene.
class fadecrickers : public engine::Behaviour {
public:
    float volume = 0;
    bool startFade = false;
    const char* typeName() const override { return "fadecrickers"; }
    void describe(engine::Fields& f) override {
        f("volume", volume);
        f("startFade", startFade);
    }
    void created() override;
    void update() override;

private:
    engine::Routine startAfterSevenSeconds();
};
