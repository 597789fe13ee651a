#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// The spine of the house: reads the options when the house opens, plays each
/// morning, counts the days and decides when the game is lost.
class startNewDay : public engine::Behaviour {
public:
    float fadeBlackSpeed = 1;  ///< black-screen fade speed
    float fadeTextSpeed = 1;   ///< day-text and joystick fades; 3 while a text fades in, 1 out
    engine::Ref<engine::ScreenPicture> blackScreen;
    engine::ObjectRef blackScreenTexture;
    engine::ObjectRef bloodscreen, bloodOnBed;
    engine::Ref<engine::ScreenPicture> day1, day2, day3, day4, day5, day6, day5LastDay;
    engine::ObjectRef day1Text, day2Text, day3Text, day4Text, day5Text, day6Text, day5LastDayText;
    engine::ObjectRef allTexts;
    engine::ObjectRef animationHolder;  ///< clips "PlayerInBed", "PlayerInBed2", "PlayerInBed3"
    engine::ObjectRef playerInBed;
    engine::ObjectRef Player;
    engine::ObjectRef playerCam;
    engine::ObjectRef clipPlaneHolder;  ///< its camera's far clip is the view distance
    engine::ObjectRef joystick;
    engine::Ref<engine::UiImage> joystickTexture, joystickRingTexture;
    engine::ObjectRef crouchButton, optionButton, allBedButtons, mittPrick;
    engine::ObjectRef Vexmor, VexmorEye, VexmorEyeColor;
    float daysCounter = 0;  ///< the current day; 1 from the first morning on
    engine::ObjectRef doorRoom1, doorRoom2;
    engine::ObjectRef gameController;
    engine::ObjectRef soundHolder, soundHolder2, musicHolder;
    engine::ObjectRef kliverUrBedLjud, haveToLeaveText;
    engine::ObjectRef KnarrandeGolv, KnarrandeGolvExtreme;
    float RandomNR = 0;  ///< placement group of this game, 1..5
    engine::ObjectRef OP1, OP1_2, OP1_5, OP1_6, OP1_7;
    engine::ObjectRef OP2, OP2_3, OP2_4;
    engine::ObjectRef OP3, OP3_2, OP3_3, OP3_4, OP3_5;
    engine::ObjectRef OP4, OP4_2, OP4_3, OP4_4, OP4_5;
    engine::ObjectRef OP5, OP5_2, OP5_3, OP5_4;
    float RandomNRTavelbitar = 0;  ///< which set of picture pieces lies out, 1..3
    engine::ObjectRef tavla;
    engine::ObjectRef tavelBitPlace1, tavelBitPlace2, tavelBitPlace3;
    bool tavelbit1 = false, tavelbit2 = false, tavelbit3 = false, tavelbit4 = false;
    bool allaTavelbitarOnPlace = false;
    engine::ObjectRef playerGetExtraDay;
    engine::TemplateRef Teddy;
    engine::ObjectRef TeddyPos;
    bool quennithAppeard = false;  ///< the teddy lies in the cradle: never put back again

    const char* typeName() const override { return "startNewDay"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    /// The next day's morning, or the game over once the days have run out.
    engine::Routine newDay();

private:
    engine::Routine gameSceneRoutine();
    engine::Routine wakeUp(int day, engine::Ref<engine::ScreenPicture> text, engine::ObjectRef textObject);
    engine::Routine teddyReset();
    engine::RoutineHandle fade(engine::Ref<engine::Graphic> target, float from, float to, float speed);

    void applyDifficulty();
    void applyPlacementGroup();
    void switchOnGroup(int group);
    void startTextSound();
    void morningReset();
    void gameOver();
    bool allPiecesIn() const { return tavelbit1 && tavelbit2 && tavelbit3 && tavelbit4; }
};
