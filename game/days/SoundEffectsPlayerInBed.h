#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The sound that goes with a day text.
class SoundEffectsPlayerInBed : public engine::Behaviour {
public:
    std::string startText;  ///< clip

    const char* typeName() const override { return "SoundEffectsPlayerInBed"; }
    void describe(engine::Fields& f) override {
        f("startText", startText);
        f.method("startTextSound", [this] { startTextSound(); });
    }
    void startTextSound();
};
