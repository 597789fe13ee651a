#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// Plays the head-bob clip while the player walks, and a footstep at each
/// footfall the clip marks: concrete indoors, gravel outside.
class Footsteps : public engine::Behaviour {
public:
    std::vector<std::string> footstepConcrete;
    std::vector<std::string> footstepGrus;
    bool isWalking = true;   ///< the capsule moved sideways in the last physics step
    bool walkGrus = false;   ///< the last floor ray hit gravel
    engine::ObjectRef headBob;
    bool day2 = false, day3 = false;

    const char* typeName() const override { return "Footsteps"; }
    void describe(engine::Fields& f) override;

    void walk();
    void stopwalk();
    void step();
};
