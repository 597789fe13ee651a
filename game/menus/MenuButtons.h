#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// The touch buttons of the main menu and of leaving the house. Each polls
// the touches on its own picture once per frame.

/// Pressed offset: shows the loading screen over the menu.
class ClickPlayButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, LoadingScreen, allButtons, background, Optionbackground;
    bool buttonPressed = false, buttonsounds = false;
    const char* typeName() const override { return "ClickPlayButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Ended touch: starts the house, once however many fingers lift.
class ClickContinueButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, LoadingScreen, button;
    const char* typeName() const override { return "ClickContinueButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Ended touch: from the difficulty menu back to the menu, with the play
/// text fading in again so that a new game can be started.
class ClickBackButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, difficultyMenu, Menu, playText;
    const char* typeName() const override { return "ClickBackButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Pressed offset: opens the options screen.
class ClickOptionButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, OptionsMenu, MenuButtons;
    bool buttonPressed = false, buttonsounds = false;
    const char* typeName() const override { return "ClickOptionButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Began touch: closes the options screen; the click plays after.
class ClickCloseButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, OptionsMenu, MenuButtons;
    const char* typeName() const override { return "ClickCloseButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Pressed offset: opens the maker's store page.
class ClickMoregamesButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder;
    std::string url;  ///< must be listed in links.json
    bool buttonPressed = false, buttonsounds = false;
    const char* typeName() const override { return "ClickMoregamesButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Pressed offset: quits the app.
class clickQuitButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder;
    bool buttonPressed = false, buttonsounds = false;
    const char* typeName() const override { return "clickQuitButton"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Ended touch: quits the app.
class QuitApp : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder;
    const char* typeName() const override { return "QuitApp"; }
    void describe(engine::Fields& f) override { f("ljudHolder", ljudHolder); }
    void update() override;
};

/// The help screen's three buttons: open it, back from it, close it.
class HelpMenuButton : public engine::Behaviour {
public:
    engine::ObjectRef ljudHolder, HelpMenu, playButton, quitButton, helpButton;
    void describe(engine::Fields& f) override;

protected:
    /// Shows or hides the help screen, the three menu entries the other way.
    void poll(bool showHelp);
};
class pressHelpButton : public HelpMenuButton {
public:
    const char* typeName() const override { return "pressHelpButton"; }
    void update() override { poll(true); }
};
class pressBackButtonHelpmenu : public HelpMenuButton {
public:
    const char* typeName() const override { return "pressBackButtonHelpmenu"; }
    void update() override { poll(false); }
};
/// Closes help and lets the play text fade in again (which brings back the rest).
class PressCloseButton : public HelpMenuButton {
public:
    const char* typeName() const override { return "PressCloseButton"; }
    void update() override;
};

/// Ended touch: opens the maker's help page.
class clickMoreInfo : public engine::Behaviour {
public:
    std::string url;  ///< must be listed in links.json
    const char* typeName() const override { return "clickMoreInfo"; }
    void describe(engine::Fields& f) override { f("url", url); }
    void update() override;
};

/// Ended touch, once per scene: keeps the sensitivity and leaves the house for the menu.
class BackToMenu : public engine::Behaviour {
public:
    engine::ObjectRef soundHolder, gameController;
    bool buttonClicked = false;
    const char* typeName() const override { return "BackToMenu"; }
    void describe(engine::Fields& f) override;
    void update() override;
};

/// Quits the app after keeping the sensitivity; what every quit button does.
void quitTheApp(engine::World& world);
