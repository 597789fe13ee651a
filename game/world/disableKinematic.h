#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Something loose that falls, with its sound, the first time the player walks by.
class disableKinematic : public engine::Behaviour {
public:
    std::string sound;  ///< played once on the own audio source; empty falls silently
    bool done = false;

    const char* typeName() const override { return "disableKinematic"; }
    void describe(engine::Fields& f) override {
        f("sound", sound);
        f("done", done);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
