#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

/// The menu's play text: it fades in, then a tap on it opens the difficulty
/// menu. Raising scriptReady (the help screen's close, the back button of the
/// difficulty menu) fades it in again.
class fadeText : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> text;
    float fadeTextSpeed = 1;
    bool buttonReady = false;  ///< taps count only after the fade-in
    bool scriptReady = false;
    engine::ObjectRef ljudHolder, difficultyMenu, Menu, helpButton, quitButton, moreGamesButton;
    std::string buttonEffect, playButton;  ///< textures: highlighted and normal

    const char* typeName() const override { return "fadeText"; }
    void describe(engine::Fields& f) override;
    void created() override;
    /// Shown again after a screen hid it halfway through its fade: fade in anew.
    void onEnable() override;
    void update() override;
    void StartFade();

private:
    engine::Routine opening(bool again);
    /// Ends once t >= 0.5: a fade from 0 to 1 stops near half alpha, fully
    /// opaque for a screen picture.
    engine::Routine Fade(float startLevel, float endLevel);
    bool m_fadeCut = false;  // a fade-in started that has not reached buttonReady
};

/// A text that fades out two seconds after it appears.
class fadeText1 : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> text;
    float fadeTextSpeed = 1;
    const char* typeName() const override { return "fadeText1"; }
    void describe(engine::Fields& f) override {
        f("text", text);
        f("fadeTextSpeed", fadeTextSpeed);
    }
    void created() override;

private:
    engine::Routine fadeOut();
};
