#pragma once
#include "engine/core/Behaviour.h"

/// Tells the footsteps each frame whether the stick is deflected.
class InputController : public engine::Behaviour {
public:
    engine::ObjectRef footstepScriptHolder;

    const char* typeName() const override { return "InputController"; }
    void describe(engine::Fields& f) override { f("footstepScriptHolder", footstepScriptHolder); }
    void update() override;
};
