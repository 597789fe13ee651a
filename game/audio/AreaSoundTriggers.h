#pragma once
#include "engine/core/Behaviour.h"

/// Volumes that switch the ambience as the player walks through them.

/// From the ambience on Sound1 to the one on Sound2.
class fadeBGsounds : public engine::Behaviour {
public:
    engine::ObjectRef Sound1, Sound2;
    const char* typeName() const override { return "fadeBGsounds"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

/// The same, and it arms the shaft's landing sound.
class fadeBGsoundsBR : public fadeBGsounds {
public:
    engine::ObjectRef landSoundTrigger;
    const char* typeName() const override { return "fadeBGsoundsBR"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

class TriggerNightSoundHigh : public engine::Behaviour {
public:
    engine::ObjectRef nightSoundHolder;
    const char* typeName() const override { return "TriggerNightSoundHigh"; }
    void describe(engine::Fields& f) override { f("nightSoundHolder", nightSoundHolder); }
    void onTriggerEnter(engine::Collider& other) override;
};

class TriggerNightSoundLow : public engine::Behaviour {
public:
    engine::ObjectRef nightSoundHolder;
    const char* typeName() const override { return "TriggerNightSoundLow"; }
    void describe(engine::Fields& f) override { f("nightSoundHolder", nightSoundHolder); }
    void onTriggerEnter(engine::Collider& other) override;
};

/// Lets the forest be heard for thirty seconds.
class triggerForestSound : public engine::Behaviour {
public:
    engine::ObjectRef soundHolder;
    const char* typeName() const override { return "triggerForestSound"; }
    void describe(engine::Fields& f) override { f("soundHolder", soundHolder); }
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine forestForThirtySeconds();
};
