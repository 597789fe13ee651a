#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/enemy/NoiseMarker.h"

/// What every noise source in the house shares: the enemy it alerts and the
/// marker template it copies where the noise happened.
class NoiseSource : public engine::Behaviour {
public:
    engine::ObjectRef Vexmor;         ///< carries EnemyAIVexmor; found by the name "VexmorParent" at start-up
    engine::TemplateRef spawnObject;  ///< the noise marker template

    void describe(engine::Fields& f) override;
    void created() override;

protected:
    /// The enemy hears it and the marker moves; sound plays once on this
    /// object's audio source when a new marker was placed.
    void makeNoise(MarkerProtocol protocol, const std::string& sound, SearchTimer timer = SearchTimer::Reset);
    void playSound(const std::string& clip) const;
};

/// A noise source on something that falls. What it already touches when it
/// is switched on is where it lies, not where it landed: an item lying on
/// the floor when its placement group comes on makes no noise.
class FallingNoiseSource : public NoiseSource {
public:
    void onEnable() override { m_liveSteps = 0; }
    void fixedUpdate() override;

protected:
    /// A contact with a surface of this tag that counts as landing on it.
    bool landsOn(const engine::Collider& surface, const char* tag) const;

private:
    int m_liveSteps = 0;  // physics steps since switched on, counted up to 2
};
