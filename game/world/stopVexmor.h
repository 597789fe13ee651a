#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// A volume beside the nailed planks in the attic: the first time she walks
/// in she tears down whichever planks are still up, and the volume goes.
class stopVexmor : public engine::Behaviour {
public:
    engine::ObjectRef planka1, planka2, planka3;
    std::string taBortPlanka;  ///< clip of a plank torn loose

    const char* typeName() const override { return "stopVexmor"; }
    void describe(engine::Fields& f) override {
        f("planka1", planka1);
        f("planka2", planka2);
        f("planka3", planka3);
        f("taBortPlanka", taBortPlanka);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
