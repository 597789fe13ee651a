#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The wind of a long fall, on its own audio source: it fades in while he
/// falls and out once he is down.
class playerFallingSound : public engine::Behaviour {
public:
    std::string fallWindSound;  ///< clip
    bool soundPlaying = false;  ///< he is falling
    bool fadingSound = false;   ///< still fading in

    const char* typeName() const override { return "playerFallingSound"; }
    void describe(engine::Fields& f) override;
    void update() override;

    void playerFalling();
    void playerFallingNot() { soundPlaying = false; }
};
