#pragma once
#include "engine/core/Behaviour.h"

/// On the noise marker template: a marker nothing replaced or tidied away
/// still goes 5 s after it was placed.
class destroyTempNav : public engine::Behaviour {
public:
    const char* typeName() const override { return "destroyTempNav"; }
    void created() override;
};
