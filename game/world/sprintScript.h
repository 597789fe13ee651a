#pragma once
#include "engine/core/Behaviour.h"

/// A bar of the prison door. Once it is cut (its "sprintAnim" plays) it
/// drops out of the door a second later and is gone five seconds after that.
class sprintScript : public engine::Behaviour {
public:
    bool sprintGone = false;
    engine::ObjectRef sparcle1;  ///< its hint sparkle

    const char* typeName() const override { return "sprintScript"; }
    void describe(engine::Fields& f) override {
        f("sprintGone", sprintGone);
        f("sparcle1", sparcle1);
    }
    void update() override;

private:
    engine::Routine fall();
};
