#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "game/enemy/NoiseMarker.h"

/// What every noise source in the house shares: the enemy it alerts and the
/// marker template it copies where the noise happened.
class NoiseSource : public engine::Behaviour {
public:
    engine::ObjectRef Vexmor;          ///< carries EnemyAIVexmor; found by the name "VexmorParent" at start-up
    engine::TemplateRef spawnObject;   ///< the noise marker template

    void describe(engine::Fields& f) override;
    void created() override;

protected:
    /// The enemy hears it and the marker moves; sound plays once on this
    /// object's audio source when a new marker was placed. Returns that.
    bool makeNoise(MarkerProtocol protocol, const std::string& sound, SearchTimer timer = SearchTimer::Reset);
    void playSound(const std::string& clip) const;
};
