#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/ParticleEmitter.h"

/// A volume by the sauna door that lets the steam out, or stops it, when the
/// player walks through.
class SaunaSteamTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleEmitter> bastuSteam;

    void describe(engine::Fields& f) override { f("bastuSteam", bastuSteam); }
    void onTriggerEnter(engine::Collider& other) override;

protected:
    explicit SaunaSteamTrigger(bool steamOn) : m_steamOn(steamOn) {}

private:
    bool m_steamOn;
};

/// Inside the sauna: the steam shows.
class TriggerBastuOn : public SaunaSteamTrigger {
public:
    TriggerBastuOn() : SaunaSteamTrigger(true) {}
    const char* typeName() const override { return "TriggerBastuOn"; }
};

/// Out by the door: the steam stops.
class TriggerBastuOff : public SaunaSteamTrigger {
public:
    TriggerBastuOff() : SaunaSteamTrigger(false) {}
    const char* typeName() const override { return "TriggerBastuOff"; }
};
