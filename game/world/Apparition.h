#pragma once
#include "engine/core/Behaviour.h"

/// The apparition at the cradle. When its object is switched on it fades in,
/// out, in and out again, stops its mist and is gone 21 s after it appeared.
class quennithAppear : public engine::Behaviour {
public:
    bool QuennithAppear = false;                             ///< fading runs
    bool fadeUpDown = false;                                 ///< false: fading in, true: fading out
    float fadeSpeed = 0;                                     ///< alpha change is 0.01 x fadeSpeed per second
    engine::ObjectRef quennithTexture, quennithHairTexture;  ///< renderers whose alpha fades
    engine::ObjectRef particleSys;                           ///< carries a ParticleEmitter

    const char* typeName() const override { return "quennithAppear"; }
    void describe(engine::Fields& f) override;
    void onEnable() override;
    void update() override;

private:
    engine::Routine appear();
};

/// A volume on the way out of the nursery: the apparition goes when the
/// player walks in, and so does the volume.
class deactivateQuennith : public engine::Behaviour {
public:
    engine::ObjectRef quennith;

    const char* typeName() const override { return "deactivateQuennith"; }
    void describe(engine::Fields& f) override { f("quennith", quennith); }
    void onTriggerEnter(engine::Collider& other) override;
};
