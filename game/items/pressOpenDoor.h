#pragma once
#include "engine/core/Behaviour.h"

/// The open-door button: a finger lifted on it asks the door action to act.
class pressOpenDoor : public engine::Behaviour {
public:
    engine::ObjectRef doorScriptHolder;  ///< carries openDoors

    const char* typeName() const override { return "pressOpenDoor"; }
    void describe(engine::Fields& f) override { f("doorScriptHolder", doorScriptHolder); }
    void update() override;
};
