#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

/// On the house's game controller: the way back to the main menu.
class FetchAds : public engine::Behaviour {
public:
    engine::ObjectRef blackScreen, optionMenu, vexmor;
    const char* typeName() const override { return "FetchAds"; }
    void describe(engine::Fields& f) override;
    /// Runs the menu at full speed again, hides the house and loads the menu.
    void toMainMenu();
    void readyToMainMenu();
};

/// The loading screen of the app's start: counts up to 100 % and then
/// removes itself. It runs on the first entry of the app only, loads the
/// menu once, and never reloads the menu it is shown in.
class LoDscript : public engine::Behaviour {
public:
    engine::Ref<engine::Text> txt;  ///< shows the percentage
    float nexttime = 0;             ///< progress accumulator
    float currentTime = 0;          ///< extra progress per step; the scene sets the speed
    int total = 0;                  ///< the shown percentage, never above 100

    const char* typeName() const override { return "LoDscript"; }
    void describe(engine::Fields& f) override;
    void onEnable() override;
    void update() override;
    /// Whether the start-up loading screen has run in this process.
    static inline bool shownThisRun = false;

private:
    engine::Routine step();
    bool m_done = false;
};

/// Handlers of menu buttons wired in the scene.
class mScrpt : public engine::Behaviour {
public:
    engine::ObjectRef menu2, menu3;
    const char* typeName() const override { return "mScrpt"; }
    void describe(engine::Fields& f) override;
    void openMenu2();
    void openMenu3();
    void openScene();
    void showRewardd(bool completed);

private:
    bool m_sceneAsked = false;
};
