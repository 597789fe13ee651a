#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// On the game controller: the two game-over sequences that play once the
/// days have run out, each ending in the main menu.
class playerDead : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> blackScreen;
    engine::ObjectRef blackScreenTexture;
    float fadeBlackSpeed = 1;  ///< speed of both fades; the sequences change it
    engine::ObjectRef cam1, cam2;
    engine::ObjectRef endScene2;  ///< the set of the second sequence
    engine::ObjectRef player, vexmor;
    engine::ObjectRef vexmorOverPlayer, vexmorOverPlayerAnim;  ///< the figure and its clip "VexmorEnd"
    engine::ObjectRef VexmorEndPos;
    engine::ObjectRef cellarDoor;
    engine::ObjectRef gameController;  ///< carries playerInBeartrap and FetchAds
    engine::ObjectRef bloodscreenEnd, gameOverText;
    engine::Ref<engine::ScreenPicture> gameOverTexture;
    engine::ObjectRef soundHolder;  ///< carries endSound
    engine::ObjectRef musicHolder, BGnoiceHolder;
    engine::ObjectRef playerInBed;
    bool endSceneRunning = false;  ///< the first sequence is playing; read by her weapon reactions
    engine::ObjectRef giljoAnimHolder, giljoSoundHolder;
    engine::ObjectRef vexmorAnimHolder;  ///< clips "VexmorLooking", "VexmorPullGiljotin"

    const char* typeName() const override { return "playerDead"; }
    void describe(engine::Fields& f) override;

    engine::Routine startEndScene();
    engine::Routine startEndScene2();
    engine::RoutineHandle Fade(float startLevel, float endLevel, float duration);
    engine::RoutineHandle FadeGO(float startLevel, float endLevel, float duration);

private:
    void removeFallenBody();
    void gameOverThenMenu();
    engine::Routine showGameOver();
};
