#pragma once
#include "engine/core/Behaviour.h"

/// A volume at the prison cell door. Her first visit while the player is
/// locked in makes her stand guard: every target counts as reached and the
/// search there lasts only four more seconds. Later visits end the guard; the
/// player walking out of the cell ends the trick for good.
class vexmorClosePrisondoor : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;
    engine::ObjectRef noiceObjects;  ///< the noise makers that lured her here
    engine::ObjectRef camSound;      ///< carries camLampBlink
    bool firstTime = false;
    bool playerEscaped = false;

    const char* typeName() const override { return "vexmorClosePrisondoor"; }
    void describe(engine::Fields& f) override {
        f("vexmor", vexmor);
        f("noiceObjects", noiceObjects);
        f("camSound", camSound);
        f("firstTime", firstTime);
        f("playerEscaped", playerEscaped);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
