#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The night ambience: rises to 0.4 as the game starts, and moves between
/// 0.4 and 0.15 as the player goes in and out.
class FadeNightSound : public engine::Behaviour {
public:
    std::string nightSound;  ///< clip
    float volume = 0;        ///< mirrors the source's volume
    bool fading = false, soundLow = false, soundHigh = false, gameStart = false;

    const char* typeName() const override { return "FadeNightSound"; }
    void describe(engine::Fields& f) override;
    void created() override { gameStart = true; }
    void update() override;

    void fadeUp() { soundHigh = true; }
    void fadeDown() { soundLow = true; }
    void stopAudio();
};
