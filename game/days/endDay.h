#pragma once
#include "game/days/DayEndSequence.h"

/// The end of a day after a capture in the open or a fatal fall: fade to
/// black, rewind the player, put the house and the enemy back, start the
/// next morning. Started once per capture frame; only the first start runs.
class endDay : public DayEndSequence {
public:
    float fadeBlackSpeed = 1;
    engine::ObjectRef playerHead;
    engine::ObjectRef swipe;
    engine::ObjectRef coffinButton1, coffinButton2, carButton;
    engine::Ref<engine::ScreenPicture> trapButtonGUI;
    engine::ObjectRef trapButton, trapBar;
    bool enDayStart = false;                   ///< the sequence is running
    engine::ObjectRef Sound1, Sound2, Sound3;  ///< carry backgroundSound
    engine::ObjectRef prisonDoorTrigger, prisonDoor, prisonGaller, prisonGallerColliders;
    engine::ObjectRef brunnsvevButton;

    const char* typeName() const override { return "endDay"; }
    void describe(engine::Fields& f) override;

    /// The end-of-day routine; does nothing while a day is already ending.
    engine::Routine EndDay();
    bool running() const override { return enDayStart; }

private:
    void unfreezePlayer();
    void releasePrisonCell(EnemyAIVexmor& brain);
    void showInterstitial();
};
