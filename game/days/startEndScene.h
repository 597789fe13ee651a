#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// In "EndScene": plays one of the two escape endings, the teddy ending when
/// the teddy was ever laid in the cradle, and then goes back to the menu.
class startEndScene : public engine::Behaviour {
public:
    float fadeBlackSpeed = 1;
    engine::Ref<engine::ScreenPicture> blackScreen;
    bool fog = false;  ///< the fog is closing in
    engine::ObjectRef vexmor1, vexmor1Anim, vexmor2;
    engine::ObjectRef cam1, cam2;
    engine::ObjectRef vexmorAnim;    ///< plays "idle"
    engine::ObjectRef soundEffects;  ///< the ending's sounds
    engine::ObjectRef quennithTexture;
    float fadeSpeed = 1;
    bool quennithFade = false;  ///< the teddy figure is fading out

    const char* typeName() const override { return "startEndScene"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    engine::Routine startTheEnd1();
    engine::Routine startTheEnd2();
    void readyToMainMenu();
    engine::RoutineHandle Fade(float startLevel, float endLevel, float duration);

private:
    void show(const engine::ObjectRef& figure, const engine::ObjectRef& cam, bool on);
};

/// Plays the audio source on its own object.
class playEndMusic : public engine::Behaviour {
public:
    const char* typeName() const override { return "playEndMusic"; }
    void describe(engine::Fields& f) override {
        f.method("play", [this] { play(); });
    }
    void play();
};

/// A camera move for recording: slow motion for a while, then the second camera.
class StartTrailer : public engine::Behaviour {
public:
    engine::ObjectRef Cam1, Cam2;
    const char* typeName() const override { return "StartTrailer"; }
    void describe(engine::Fields& f) override {
        f("Cam1", Cam1);
        f("Cam2", Cam2);
    }
    void created() override;

private:
    engine::Routine slowMotion();
};
