#pragma once
#include "engine/core/Behaviour.h"

/// The sliding door to the secret room: it slides open along the world x
/// axis while the pressure plate is held down and back shut when it is
/// released, with a grinding sound from the plate's press to either end.
class doorSlide : public engine::Behaviour {
public:
    bool plattaTryck = false;  ///< the plate is held down
    bool maxH = false;         ///< fully open
    bool maxV = false;         ///< fully shut
    engine::ObjectRef slidingDoor;
    bool stopsound = false, startsound = false;
    float openX = 16.31f;        ///< world x of the open door, metres
    float closedX = 20.607349f;  ///< world x of the shut door, metres
    float slideSpeed = 3;        ///< metres per second

    const char* typeName() const override { return "doorSlide"; }
    void describe(engine::Fields& f) override;
    void update() override;
    void StartSound();
    void StopSound();
};
