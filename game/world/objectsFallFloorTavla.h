#pragma once
#include <string>
#include <vector>

#include "game/world/NoiseSource.h"

/// A picture that falls off the wall: a noise at every touch of the floor
/// (marker protocol B, but its crash always plays), then 6 s later it lies
/// frozen, renamed once for the tidy-up.
class objectsFallFloorTavla : public FallingNoiseSource {
public:
    engine::ObjectRef ParentObject;       ///< the picture
    std::vector<std::string> ObjectLjud;  ///< one is drawn for each crash
    bool notMore = false;                 ///< "(Clone)" has been appended

    const char* typeName() const override { return "objectsFallFloorTavla"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine fall();
    std::string drawCrash();
};
