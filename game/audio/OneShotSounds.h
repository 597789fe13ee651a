#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The catch under a bed, as a one-off at this object.
class soundEffectsBeds : public engine::Behaviour {
public:
    std::string PCaught;
    const char* typeName() const override { return "soundEffectsBeds"; }
    void describe(engine::Fields& f) override {
        f("PCaught", PCaught);
        f.method("playerCaught", [this] { playerCaught(); });
    }
    void playerCaught();
};

/// The game-over sound. The end scene is never fogged.
class endSound : public engine::Behaviour {
public:
    std::string playerEnd;
    const char* typeName() const override { return "endSound"; }
    void describe(engine::Fields& f) override {
        f("playerEnd", playerEnd);
        f.method("startEndSound", [this] { startEndSound(); });
    }
    void created() override;
    void startEndSound();
};

/// The bell: rings once each time startKlock is raised.
class klockaRinger : public engine::Behaviour {
public:
    bool startKlock = false;
    std::string klockljud;
    const char* typeName() const override { return "klockaRinger"; }
    void describe(engine::Fields& f) override {
        f("startKlock", startKlock);
        f("klockljud", klockljud);
    }
    void update() override;
};

/// Plays its sound whenever its object touches the floor. Only a sound: the
/// enemy does not hear it.
class onlySound : public engine::Behaviour {
public:
    std::string ObjectLjud;
    const char* typeName() const override { return "onlySound"; }
    void describe(engine::Fields& f) override { f("ObjectLjud", ObjectLjud); }
    void onTriggerEnter(engine::Collider& other) override;
};

/// The same, on the enemy's fallen body.
class ragdollFallSound : public onlySound {
public:
    const char* typeName() const override { return "ragdollFallSound"; }
};

/// A box landing on the ground outside; only a sound, like onlySound.
class boxFall : public engine::Behaviour {
public:
    std::string boxLjud;
    const char* typeName() const override { return "boxFall"; }
    void describe(engine::Fields& f) override { f("boxLjud", boxLjud); }
    void onTriggerEnter(engine::Collider& other) override;
};

/// A record's scary sound, bound by the scene.
class playSkiva : public engine::Behaviour {
public:
    std::string scarySound;
    const char* typeName() const override { return "playSkiva"; }
    void describe(engine::Fields& f) override {
        f("scarySound", scarySound);
        f.method("SkivLjud", [this] { SkivLjud(); });
    }
    void SkivLjud();
};

/// A generator: a start-up sound, then its running loop two seconds later.
class generatorSound : public engine::Behaviour {
public:
    std::string generatorStart, generatorRun;
    const char* typeName() const override { return "generatorSound"; }
    void describe(engine::Fields& f) override {
        f("generatorStart", generatorStart);
        f("generatorRun", generatorRun);
        f.method("startGen", [this] { startRoutine(startGen()); });
    }
    engine::Routine startGen();
};

/// Pauses and resumes everything the player hears.
class StopAllSound : public engine::Behaviour {
public:
    const char* typeName() const override { return "StopAllSound"; }
    void describe(engine::Fields& f) override {
        f.method("stopSounds", [this] { stopSounds(); });
        f.method("startSounds", [this] { startSounds(); });
    }
    void stopSounds();
    void startSounds();
};
