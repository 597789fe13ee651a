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

/// Raises or lowers the night ambience on nightSoundHolder.
class NightSoundTrigger : public engine::Behaviour {
public:
    engine::ObjectRef nightSoundHolder;
    void describe(engine::Fields& f) override { f("nightSoundHolder", nightSoundHolder); }
    void onTriggerEnter(engine::Collider& other) override;

protected:
    virtual bool raises() const = 0;
};

class TriggerNightSoundHigh : public NightSoundTrigger {
public:
    const char* typeName() const override { return "TriggerNightSoundHigh"; }

protected:
    bool raises() const override { return true; }
};

class TriggerNightSoundLow : public NightSoundTrigger {
public:
    const char* typeName() const override { return "TriggerNightSoundLow"; }

protected:
    bool raises() const override { return false; }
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
