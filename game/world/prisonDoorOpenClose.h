#pragma once
#include "game/world/Door.h"

/// The prison cell door. It starts open and untagged, closes into
/// "prisondoorlocked" (the camera shuts the player in), and leaves play for
/// good once both of its bars are cut: it falls out of its frame. She opens
/// it once when she comes for the player behind it.
class prisonDoorOpenClose : public HingedDoor {
public:
    bool sprint1Bort = false, sprint2Bort = false;  ///< the bars are cut
    engine::ObjectRef sprint1, sprint2;             ///< the bars
    bool doorFree = false;
    engine::ObjectRef sparcle1, sparcle2;  ///< hint sparkles on the bars
    engine::ObjectRef galler, gallerColliders, doorTrigger, camSeeTrigger, camSound, vexmor;
    bool doorOpenAgain = false;

    prisonDoorOpenClose();
    const char* typeName() const override { return "prisonDoorOpenClose"; }
    void describe(engine::Fields& f) override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine opened();
    engine::Routine closed();
    engine::Routine loosen();
    void tagBars(const char* tag1, const char* tag2);
    void showSparkles(bool on);
};
