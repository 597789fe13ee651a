/*
 * Turns touches on a button's picture into screen changes, a scene load, an opened link or the end
 * of the app. The update methods count the touches that began or ended on their own object, or
 * wait for pressedOffsetFrame to return true. Of the ended-touch handlers, those that load a scene
 * or quit test the count for zero and act once, while those that switch menus loop over it.
 * Leaving the house goes through FetchAds::toMainMenu, and both that way and quitting store the
 * sensitivity first.
 */
#include "game/menus/MenuButtons.h"

#include "engine/core/World.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Browser.h"
#include "game/audio/backgroundSound.h"
#include "game/frame/ButtonClicks.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"
#include "game/frame/saveSensitivityData.h"
#include "game/menus/FetchAds.h"
#include "game/menus/fadeText.h"

namespace {

// Gives the number of touches that ended on b's picture. Callers either loop over it or compare it
// with 0 to act once.
int ended(const engine::Behaviour& b) {
    return touchButton::touchesOn(b, engine::TouchPhase::Ended);
}

// Stays silent when the holder has no soundEffectsMenu, so the menu action still goes ahead
// without a sound.
void menuClick(const engine::ObjectRef& holder) {
    if (auto* s = engine::componentOn<soundEffectsMenu>(holder)) s->buttonClick();
}

// Can return null. The callers here that use the result themselves check it first.
ButtonClicks* clicks(const engine::ObjectRef& holder) {
    return engine::componentOn<ButtonClicks>(holder);
}

void openLink(engine::World& world, const std::string& url) {
    if (auto* browser = world.system<engine::Browser>()) browser->open(world, url);
}

}  // namespace

void quitTheApp(engine::World& world) {
    // Stored before quit is asked for, so the sensitivity is already handed over when the app
    // ends. It is stored even if the world has no AppControl.
    saveSensitivityData::store(world.settings());
    if (auto* app = world.system<engine::AppControl>()) app->quit();
}

void ClickPlayButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("LoadingScreen", LoadingScreen);
    f("allButtons", allButtons);
    f("background", background);
    f("Optionbackground", Optionbackground);
    f("buttonPressed", buttonPressed);
    f("buttonsounds", buttonsounds);
}

void ClickPlayButton::update() {
    // The menu stays as it is until a call returns true; the switching below then happens in that
    // same update.
    if (!touchButton::pressedOffsetFrame(*this, {buttonPressed, buttonsounds, 0.15f}, clicks(ljudHolder))) return;
    setActive(LoadingScreen, true);
    setActive(allButtons, false);
    setActive(background, false);
    setActive(Optionbackground, true);
}

void ClickContinueButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("LoadingScreen", LoadingScreen);
    f("button", button);
}

void ClickContinueButton::update() {
    // One game per tap, however many fingers lift on the button together.
    if (ended(*this) == 0) return;
    // The lines below still run after this request, so loadScene is expected to return here and
    // leave this object usable.
    world().loadScene("Scene");
    setActive(LoadingScreen, true);
    if (auto* c = clicks(ljudHolder)) c->clickButton();
    setActive(button, false);
}

void ClickBackButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("difficultyMenu", difficultyMenu);
    f("Menu", Menu);
    f("playText", playText);
}

void ClickBackButton::update() {
    // Two fingers lifting together give two clicks, but the second pass sets the same objects to
    // the same states and so changes nothing more on screen.
    for (int n = ended(*this); n > 0; --n) {
        menuClick(ljudHolder);
        setActive(difficultyMenu, false);
        setActive(Menu, true);
        // The tap that opened the difficulty menu hid the play text; without
        // it no new game could start.
        if (auto* t = engine::componentOn<fadeText>(playText); t && !t->buttonReady) t->scriptReady = true;
    }
}

void ClickOptionButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("OptionsMenu", OptionsMenu);
    f("MenuButtons", MenuButtons);
    f("buttonPressed", buttonPressed);
    f("buttonsounds", buttonsounds);
}

void ClickOptionButton::update() {
    if (!touchButton::pressedOffsetFrame(*this, {buttonPressed, buttonsounds, -0.04f}, clicks(ljudHolder))) return;
    setActive(OptionsMenu, true);
    setActive(MenuButtons, false);
}

void ClickCloseButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("OptionsMenu", OptionsMenu);
    f("MenuButtons", MenuButtons);
}

void ClickCloseButton::update() {
    // Reacts to the finger landing, not lifting, unlike the other looping handlers here.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Began); n > 0; --n) {
        setActive(OptionsMenu, false);
        setActive(MenuButtons, true);
        if (auto* c = clicks(ljudHolder)) c->clickButton();
    }
}

void ClickMoregamesButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("url", url);
    f("buttonPressed", buttonPressed);
    f("buttonsounds", buttonsounds);
}

void ClickMoregamesButton::update() {
    if (touchButton::pressedOffsetFrame(*this, {buttonPressed, buttonsounds, -0.17f, true}, clicks(ljudHolder)))
        openLink(world(), url);
}

void clickQuitButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("buttonPressed", buttonPressed);
    f("buttonsounds", buttonsounds);
}

void clickQuitButton::update() {
    if (touchButton::pressedOffsetFrame(*this, {buttonPressed, buttonsounds, -0.3f, true}, clicks(ljudHolder)))
        quitTheApp(world());
}

void QuitApp::update() {
    // Several fingers lifting together still give one click and one quit.
    if (ended(*this) == 0) return;
    menuClick(ljudHolder);
    quitTheApp(world());
}

void HelpMenuButton::describe(engine::Fields& f) {
    f("ljudHolder", ljudHolder);
    f("HelpMenu", HelpMenu);
    f("playButton", playButton);
    f("quitButton", quitButton);
    f("helpButton", helpButton);
}

void HelpMenuButton::poll(bool showHelp) {
    for (int n = ended(*this); n > 0; --n) {
        menuClick(ljudHolder);
        setActive(HelpMenu, showHelp);
        // The three entries take the opposite state of the help screen: poll(true) shows help and
        // hides them, poll(false) does the reverse. Repeated passes for more fingers end in the
        // same state.
        for (auto* o : {&playButton, &quitButton, &helpButton}) setActive(*o, !showHelp);
    }
}

void PressCloseButton::update() {
    for (int n = ended(*this); n > 0; --n) {
        menuClick(ljudHolder);
        setActive(HelpMenu, false);
        // ClickBackButton sets scriptReady only if buttonReady is false. Here buttonReady is
        // cleared first, so scriptReady gets set whatever state the text was in.
        if (auto* t = engine::componentOn<fadeText>(playButton)) {
            t->buttonReady = false;
            t->scriptReady = true;
        }
        // Activated after the flags are set, so the text already has them when it becomes active.
        // quitButton and helpButton are not touched here.
        setActive(playButton, true);
    }
}

void clickMoreInfo::update() {
    for (int n = ended(*this); n > 0; --n) openLink(world(), url);
}

void BackToMenu::describe(engine::Fields& f) {
    f("soundHolder", soundHolder);
    f("gameController", gameController);
    f("buttonClicked", buttonClicked);
}

void BackToMenu::update() {
    if (buttonClicked || ended(*this) == 0) return;
    // Set before the work starts, so later updates return at once and the menu is requested a
    // single time.
    buttonClicked = true;
    saveSensitivityData::store(world().settings());
    if (auto* s = engine::componentOn<backgroundSound>(soundHolder)) s->buttonClick();
    // Comes last because toMainMenu hides the house and loads the menu scene; the sensitivity and
    // the click have to be dealt with before that.
    if (auto* ads = engine::componentOn<FetchAds>(gameController)) ads->toMainMenu();
}
