#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// Her footfalls, called by the walking clip: gravel outside, floor inside.
class VexmorFootstep : public engine::Behaviour {
public:
    std::vector<std::string> footstepVexmor;
    std::vector<std::string> footstepGrusVexmor;
    bool walkGrus = false;  ///< written by her ground probe

    const char* typeName() const override { return "VexmorFootstep"; }
    void describe(engine::Fields& f) override;
    void step();
};
