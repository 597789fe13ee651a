/*
 * Drives the menus the way a finger does: touches are fed at the place where a picture is drawn,
 * frames are run, and then the settings, the scene and the objects are checked. MainMenu loads the
 * menu scene on top of House, while the pause menu tests start from AfterFirstMorning. Settings
 * live in memory and belong to one test. LoDscript::shownThisRun and
 * saveSensitivityData::sliderValue are static and outlive a test, so the tests that depend on them
 * set them first and put the slider value back to 0 at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Browser.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/saveSensitivityData.h"
#include "game/menus/DifficultyOptions.h"
#include "game/menus/FetchAds.h"
#include "game/menus/Popup.h"
#include "game/menus/SceneEntryResets.h"
#include "game/menus/fadeText.h"
#include "tests/game/AfterFirstMorning.h"
#include "tests/game/GameFixture.h"

namespace {

// The main menu, headless, with the consent already answered unless told otherwise.
struct MainMenu : House {
    explicit MainMenu(bool answered = true) : House(engine::SettingsStore::inMemory()) {
        // Static, so it still holds what an earlier test left. Clearing it before the load makes
        // this menu the first entry of the run, with its loading screen.
        LoDscript::shownThisRun = false;
        // Has to be stored before the scene loads, so that the menu already finds an answer when
        // it starts.
        if (answered) world.settings().setInt("GDPRoption", 1);
        world.loadSceneNow("1Menu");
    }
    engine::Object& at(const char* path) {
        // A wrong path throws with its name, which fails the test readably instead of crashing on
        // a null pointer.
        engine::Object* o = world.findAny(path);
        if (!o) throw std::runtime_error(std::string("missing ") + path);
        return *o;
    }
    void tap(const char* path) { tapTimes(path, 1); }
    // `fingers` touches that begin together on the picture and lift together.
    void tapTimes(const char* path, int fingers) {
        auto* g = at(path).getComponent<engine::Graphic>();
        // The rectangle is worked out for the current screen size, so a tap hits the picture's
        // centre at any resolution. The object must have a Graphic.
        engine::ScreenRect r = g->screenRect(world.input().screenWidth, world.input().screenHeight);
        // Every finger gets its own number and all are fed before the frame runs, so the menu sees
        // them begin in the same frame. The lifts are fed the same way.
        for (int f = 0; f < fingers; ++f)
            world.input().feedTouch(f, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        world.frame(engine::World::kHeadlessFrame);
        for (int f = 0; f < fingers; ++f)
            world.input().feedTouch(f, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        world.frame(engine::World::kHeadlessFrame);
        world.frame(engine::World::kHeadlessFrame);  // pressed-offset buttons act once no finger is down
    }
    fadeText& playText() { return *at("allButtons/Menu/PlayText").getComponent<fadeText>(); }
};

}  // namespace

TEST(MainMenu, BackFromTheDifficultyMenuLetsTheNextGameStart) {
    MainMenu m;
    // The play text takes no tap until buttonReady is set, so the menu is given three seconds
    // first.
    m.world.run(3);
    ASSERT_TRUE(m.playText().buttonReady);
    m.tap("allButtons/Menu/PlayText");
    ASSERT_TRUE(m.at("allButtons/difficultyMenu").active());
    m.tap("allButtons/difficultyMenu/BackButton");
    // Coming back, the text needs time to appear again. If buttonReady stayed off after the first
    // tap, no second game could be started from this menu.
    m.world.run(1);
    EXPECT_TRUE(m.playText().buttonReady);
    EXPECT_GT(m.playText().text->color.a, 0.4f) << "visible again";
    m.tap("allButtons/Menu/PlayText");
    EXPECT_TRUE(m.at("allButtons/difficultyMenu").active());
}

TEST(MainMenu, TheLoadingScreenCountsToAHundredOnceAndOnlyOnTheFirstEntry) {
    MainMenu m;
    m.at("allButtons").tag = "first";  // a reload of the menu would lose this
    auto& loading = *m.at("StartLoading").getComponent<LoDscript>();
    int highest = 0;
    // The count is tested before each read of `loading`, because that reference is dead once the
    // screen removes itself. The limit of 600 frames ends the loop if it never does, and the check
    // for 0 below then fails.
    for (int i = 0; i < 600 && m.world.count("StartLoading") > 0; ++i) {
        // The highest value is kept outside the component, since the total disappears together
        // with the screen.
        highest = std::max(highest, loading.total);
        m.world.frame(engine::World::kHeadlessFrame);
    }
    EXPECT_EQ(highest, 100);
    EXPECT_EQ(m.world.count("StartLoading"), 0);
    m.world.run(1);
    EXPECT_EQ(m.at("allButtons").tag, "first") << "the menu it was in is not loaded again";
    // Loaded directly and not through a new MainMenu, whose constructor would clear shownThisRun
    // and make this a first entry again.
    m.world.loadSceneNow("1Menu");
    m.world.frame(engine::World::kHeadlessFrame);
    m.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(m.world.count("StartLoading"), 0) << "not on a later entry";
}

TEST(MainMenu, TwoFingersOnStartBeginOneGameOnTheChosenDifficulty) {
    MainMenu m;
    m.world.run(3);
    m.tap("allButtons/Menu/PlayText");
    m.world.frame(engine::World::kHeadlessFrame);
    auto* list = m.at("allButtons/difficultyMenu/DifficultyDropDown").getComponent<engine::DropDown>();
    // The place in the list is not the stored number: entry 1 is stored as difficulty 2.
    list->select(1);  // Hard
    EXPECT_EQ(m.world.settings().getInt("DiffData"), 2);
    // Counts button clicks that were played without a source. The log keeps everything since the
    // start, earlier taps included, so the test compares the count before and after.
    auto clicks = [&] {
        const auto& played = m.rt.nullAudio()->played;
        return std::count_if(played.begin(), played.end(),
                             [](auto& p) { return p.clip == "buttonClick" && p.source.empty(); });
    };
    auto before = clicks();
    // Both touches land on the button in the same frame, which could start the game twice. One
    // click and one loaded scene show that the second finger was ignored.
    m.tapTimes("allButtons/difficultyMenu/ContinueButton", 2);
    EXPECT_EQ(clicks() - before, 1) << "one start, one click";
    EXPECT_EQ(m.world.activeScene(), "Scene");
    EXPECT_EQ(m.world.findAny("GameController")->getComponent("startNewDay") != nullptr, true);
}

TEST(MainMenu, TheConsentMenuClosesBackToTheScreenThatOpenedIt) {
    MainMenu m;
    m.world.run(3);
    m.tap("allButtons/Menu/MenuButtons/optionButton");
    ASSERT_TRUE(m.at("allButtons/OptionsMenu").active());
    m.tap("allButtons/OptionsMenu/PrivacyButton");
    ASSERT_TRUE(m.at("allButtons/GDPRmenu").active());
    // The consent menu was opened from the options, so rejecting must lead back there and must not
    // switch the main menu on beside them.
    m.tap("allButtons/GDPRmenu/RejectButton");
    EXPECT_FALSE(m.at("allButtons/GDPRmenu").active());
    EXPECT_TRUE(m.at("allButtons/OptionsMenu").active());
    EXPECT_FALSE(m.at("allButtons/Menu").active()) << "the options were shown alone";
}

TEST(MainMenu, LinksOpenOnlyTheListedHttpsAddresses) {
    MainMenu m;
    auto& browser = *m.world.system<engine::Browser>();
    m.world.run(3);
    m.tap("allButtons/Menu/MenuButtons/optionButton");
    m.tap("allButtons/OptionsMenu/MoreInfoButton");
    ASSERT_EQ(browser.opened.size(), 1u);
    // rfind with position 0 can match at the very start and nowhere else, so this asks whether the
    // address begins with https.
    EXPECT_EQ(browser.opened[0].rfind("https://", 0), 0u);
    // Three ways to be refused: plain http, an address with something added at its end, and a
    // local file.
    for (const char* bad :
         {"http://example.com/vexmor/help", "https://example.com/vexmor/help;reboot", "file:///etc/passwd"})
        EXPECT_FALSE(browser.open(m.world, bad)) << bad;
    // The same address a second time is refused again but not recorded again, so the list holds 3
    // entries after four calls.
    EXPECT_FALSE(browser.open(m.world, "file:///etc/passwd"));
    EXPECT_EQ(browser.refused.size(), 3u) << "each refused address once";
    EXPECT_EQ(browser.opened.size(), 1u);
}

TEST(MainMenu, QuitKeepsTheSensitivityAndEndsTheApp) {
    MainMenu m;
    m.world.run(3);
    // The setting is a whole number: 222.5 must be stored as 222, with the fraction cut off and
    // not rounded up.
    saveSensitivityData::sliderValue = 222.5f;
    m.tap("allButtons/Menu/MenuButtons/quitButton");
    EXPECT_TRUE(m.world.system<engine::AppControl>()->quitRequested());
    EXPECT_EQ(m.world.settings().getInt("slideData"), 222);
    // The value is static and would otherwise be the starting value of the next test that loads a
    // slider.
    saveSensitivityData::sliderValue = 0;
}

TEST(Popup, OpeningTwiceAndClosingLeavesNoBackgroundBehind) {
    MainMenu m;
    engine::Object* panel = m.world.createObject("Panel");
    panel->addComponent<engine::UiImage>()->order = 40;
    auto* popup = panel->addComponent<Popup>();
    // One frame lets the new popup start before it is opened.
    m.world.frame(engine::World::kHeadlessFrame);
    popup->Open();
    // The second call finds the popup already open and must not add another background, which a
    // single Close might then leave behind.
    popup->Open();
    m.world.run(0.5);
    EXPECT_EQ(m.world.findAllNamed("PopupBackground").size(), 1u);
    popup->Close();
    // Closing takes time. After 0.6 seconds the panel itself is gone as well, so `popup` must not
    // be used from here on.
    m.world.run(0.6);
    EXPECT_EQ(m.world.findAllNamed("PopupBackground").size(), 0u);
    EXPECT_EQ(m.world.findAllNamed("Panel").size(), 0u);
}

TEST(Sensitivity, AStoredValueTheSliderCannotShowCountsAsNoneAndOnlyChangesAreStored) {
    for (int stored : {5, 601, -40}) {
        House h(engine::SettingsStore::inMemory());
        // Marks the loading screen as already shown, so that it does not come up over this menu.
        LoDscript::shownThisRun = true;
        saveSensitivityData::sliderValue = 0;
        h.world.settings().setInt("slideData", stored);
        h.world.settings().setInt("GDPRoption", 1);
        h.world.loadSceneNow("1Menu");
        // The slider sits in the options menu, which is switched on here so that its code runs at
        // all.
        h.world.findAny("allButtons/OptionsMenu")->setActive(true);
        h.world.frame(engine::World::kHeadlessFrame);
        // A value below, above or under zero is replaced by 150, and the replacement is written
        // back to the settings.
        EXPECT_EQ(h.world.settings().getInt("slideData"), 150) << stored;
        h.world.settings().setInt("slideData", 300);  // kept by the house's pause menu meanwhile
        // The slider still stands at 150. If it stored its value in every frame, these frames
        // would overwrite the 300.
        h.world.run(0.5);
        EXPECT_EQ(h.world.settings().getInt("slideData"), 300) << "an unmoved slider stores nothing";
    }
    saveSensitivityData::sliderValue = 0;
}

TEST(Sensitivity, TheHouseStartsWithTheDefaultWhenTheStoredValueIsOutOfRange) {
    for (int stored : {5, 5000}) {
        House h(engine::SettingsStore::inMemory());
        // Cleared before the load, so the 150 below must come from this start of the house and not
        // from an earlier test.
        saveSensitivityData::sliderValue = 0;
        h.world.settings().setInt("slideData", stored);
        h.load();
        h.world.run(0.1);
        EXPECT_FLOAT_EQ(saveSensitivityData::sliderValue, 150) << stored;
    }
    saveSensitivityData::sliderValue = 0;
}

TEST(PauseMenu, ClosingBringsBackOnlyWhatWasOnAndTheHouseStandsStillMeanwhile) {
    AfterFirstMorning a;
    engine::World& w = a.h.world;
    auto* joystick = w.findAny("HUD/JoystickParent");
    auto* actions = w.findAny("HUD/ActionButtons");
    joystick->setActive(false);  // as a capture leaves it
    // One finger just inside the picture's corner, with one frame for the press and one for the
    // lift. It works while the time scale is 0, which closing the menu depends on.
    auto tap = [&](const char* path) {
        auto* g = w.findAny(path)->getComponent<engine::Graphic>();
        auto r = g->screenRect(w.input().screenWidth, w.input().screenHeight);
        w.input().feedTouch(0, engine::TouchPhase::Began, r.x + 1, r.y + 1);
        w.frame(engine::World::kHeadlessFrame);
        w.input().feedTouch(0, engine::TouchPhase::Ended, r.x + 1, r.y + 1);
        w.frame(engine::World::kHeadlessFrame);
    };
    tap("HUD/OptionButton");
    ASSERT_TRUE(w.findAny("HUD/OptionMenu")->active());
    EXPECT_EQ(w.time().timeScale, 0);
    EXPECT_FALSE(actions->active()) << "the action buttons do nothing while paused";
    tap("HUD/OptionMenu/CloseOptionMenu");
    EXPECT_EQ(w.time().timeScale, 1);
    // activeSelf asks for the object's own switch. Closing must restore what was on before and not
    // simply switch everything on, or the joystick would come back in the middle of a capture.
    EXPECT_FALSE(joystick->activeSelf()) << "off when the menu opened, off after";
    EXPECT_TRUE(actions->activeSelf());
    EXPECT_TRUE(w.findAny("HUD/OptionButton")->activeSelf());
}

TEST(PauseMenu, BackToTheMenuRunsItAtFullSpeedOnce) {
    AfterFirstMorning a;
    engine::World& w = a.h.world;
    // Paused by hand instead of through the option button, so the test depends on the back button
    // alone.
    w.findAny("HUD/OptionMenu")->setActive(true);
    w.time().timeScale = 0;
    auto* g = w.findAny("HUD/OptionMenu/BackToMenuButton")->getComponent<engine::Graphic>();
    auto r = g->screenRect(w.input().screenWidth, w.input().screenHeight);
    w.input().feedTouch(0, engine::TouchPhase::Began, r.x + 1, r.y + 1);
    w.frame(engine::World::kHeadlessFrame);
    w.input().feedTouch(0, engine::TouchPhase::Ended, r.x + 1, r.y + 1);
    w.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(w.activeScene(), "1Menu");
    // The scale of 0 belongs to the world and not to the scene. If it were carried over, the menu
    // would stand still.
    EXPECT_EQ(w.time().timeScale, 1);
}

TEST(Options, EachDifficultyEntryStoresItsValueAndTheMarksFollow) {
    struct Case {
        int entry, diffData, fogOnExtreme;
        bool greyed;
        const char* label;
    };
    // The list runs from hardest to easiest, while the stored numbers for entries 0 to 3 are 3, 2,
    // 0 and 1. Entry 0 comes first, so the later rows also prove that the forced fog and its
    // greyed mark are taken back.
    const Case cases[] = {
        {0, 3, 1, true, "DiffExtremeText"},
        {1, 2, 0, false, "DiffHardText"},
        {2, 0, 0, false, "DiffNormalText"},
        {3, 1, 0, false, "DiffEasyText"},
    };
    MainMenu m;
    // Both menus are on together, because the choice is made in one and the fog marks that follow
    // it are in the other.
    m.at("allButtons/difficultyMenu").setActive(true);
    m.at("allButtons/OptionsMenu").setActive(true);
    m.world.frame(engine::World::kHeadlessFrame);
    auto* list = m.at("allButtons/difficultyMenu/DifficultyDropDown").getComponent<engine::DropDown>();
    EXPECT_EQ(list->value, 2) << "nothing stored: Normal";
    for (const Case& c : cases) {
        list->select(c.entry);
        m.world.frame(engine::World::kHeadlessFrame);
        EXPECT_EQ(m.world.settings().getInt("DiffData"), c.diffData) << c.entry;
        EXPECT_EQ(m.world.settings().getInt("fogOnExtreme"), c.fogOnExtreme) << c.entry;
        EXPECT_EQ(m.at("allButtons/OptionsMenu/FogMarkGreyed").activeSelf(), c.greyed) << c.entry;
        EXPECT_EQ(m.at("allButtons/OptionsMenu/FogMark").activeSelf(), !c.greyed) << c.entry;
        EXPECT_TRUE(m.at((std::string("allButtons/difficultyMenu/DifficultyText/") + c.label).c_str()).activeSelf());
    }
    // A later menu shows the stored choice.
    m.world.loadSceneNow("1Menu");
    m.at("allButtons/difficultyMenu").setActive(true);
    m.world.frame(engine::World::kHeadlessFrame);
    // The last row stored difficulty 1, which is entry 3. The list is fetched again, since the
    // earlier pointer belongs to the scene that was unloaded.
    EXPECT_EQ(m.at("allButtons/difficultyMenu/DifficultyDropDown").getComponent<engine::DropDown>()->value, 3);
}

TEST(Options, TogglesFlipPerFingerAndStoreAtOnce) {
    MainMenu m;
    // The main menu is switched off so that its own buttons cannot take the taps meant for the
    // options.
    m.at("allButtons/Menu").setActive(false);
    m.at("allButtons/OptionsMenu").setActive(true);
    m.world.frame(engine::World::kHeadlessFrame);
    m.tap("allButtons/OptionsMenu/FogToggle");
    EXPECT_EQ(m.world.settings().getInt("fogOnOff"), 1);
    EXPECT_EQ(m.at("allButtons/OptionsMenu/FogToggle").getComponent<engine::Graphic>()->texture, "text_on");
    // From 1, two flips go to 0 and back to 1. Had the pair counted as one tap, the value would
    // now be 0.
    m.tapTimes("allButtons/OptionsMenu/FogToggle", 2);
    EXPECT_EQ(m.world.settings().getInt("fogOnOff"), 1) << "two fingers: toggled twice";
    m.tap("allButtons/OptionsMenu/LocksToggle");
    EXPECT_EQ(m.world.settings().getInt("twoLocksOnOff"), 1);
    // The music setting runs the other way round from the fog: 1 means off, so its picture must be
    // text_off where the fog shows text_on.
    m.tap("allButtons/OptionsMenu/MusicToggle");
    EXPECT_EQ(m.world.settings().getInt("musikOnOff"), 1);
    EXPECT_EQ(m.at("allButtons/OptionsMenu/MusicToggle").getComponent<engine::Graphic>()->texture, "text_off");
}

TEST(MainMenu, EveryEntryRunsAtFullSpeedAndAudible) {
    MainMenu m;
    // All three values are spoiled on purpose, as a paused or muted house could leave them.
    // Entering the menu has to put each one back.
    m.world.time().timeScale = 0;
    m.world.audio().listenerPaused = true;
    m.world.audio().listenerVolume = 0.2f;
    m.world.loadSceneNow("1Menu");
    m.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(m.world.time().timeScale, 1);
    EXPECT_FALSE(m.world.audio().listenerPaused);
    EXPECT_EQ(m.world.audio().listenerVolume, 1);
}

TEST(MainMenu, HelpHidesThePlayTextAndItsCloseBringsTheMenuBack) {
    MainMenu m;
    m.world.run(3);
    m.tap("allButtons/Menu/MenuButtons/helpButton");
    EXPECT_TRUE(m.at("allButtons/HelpMenu").active());
    // Each object's own switch is checked, so the menu must hide them one by one and closing the
    // help must switch them on again.
    for (const char* hidden : {"allButtons/Menu/PlayText", "allButtons/Menu/MenuButtons/quitButton",
                               "allButtons/Menu/MenuButtons/helpButton"})
        EXPECT_FALSE(m.at(hidden).activeSelf()) << hidden;
    m.tap("allButtons/HelpMenu/HelpCloseButton");
    m.world.run(1);
    EXPECT_FALSE(m.at("allButtons/HelpMenu").active());
    EXPECT_TRUE(m.playText().buttonReady);
    EXPECT_TRUE(m.at("allButtons/Menu/MenuButtons/quitButton").active());
    EXPECT_TRUE(m.at("allButtons/Menu/MenuButtons/helpButton").active());
}

TEST(MenuPieces, TheDescriptionDropDownShowsTheTextOfItsPickAndStoresNothing) {
    MainMenu m;
    engine::Object* o = m.world.createObject("Descriptions");
    auto* list = o->addComponent<engine::DropDown>();
    auto* label = o->addComponent<engine::Text>();
    auto* descriptions = o->addComponent<dropDownScrpt>();
    // No scene fills in these references, so they are built by hand from the object's slot and the
    // component, before the first frame in which the script starts and fills the list.
    descriptions->dropdown = engine::Ref<engine::DropDown>(o->ref().slot(), list);
    descriptions->selectedText = engine::Ref<engine::Text>(o->ref().slot(), label);
    m.world.frame(engine::World::kHeadlessFrame);
    // This order is not the one of the menu's difficulty list: here 2 means Easy, there it means
    // Normal.
    EXPECT_EQ(list->options, (std::vector<std::string>{"Normal", "Hard", "Easy"}));
    list->select(2);
    EXPECT_EQ(label->text, "Diffuclty: Easy *vexmor moves a bit slower.");
    // Valid picks are 0 to 2. A 3 must leave the last text standing and must not read past the
    // three descriptions.
    descriptions->indexChanged(3);
    EXPECT_EQ(label->text, "Diffuclty: Easy *vexmor moves a bit slower.") << "beyond the three: nothing";
    EXPECT_FALSE(m.world.settings().hasKey("DiffData"));
}

TEST(MenuPieces, SceneEntryPiecesActOnTheMenuScene) {
    MainMenu m;
    m.world.frame(engine::World::kHeadlessFrame);
    engine::Object* doomed = m.world.createObject("OnlyInTheHouse");
    doomed->addComponent<DestroyInMainScene>();
    engine::Object* slow = m.world.createObject("Slow");
    slow->addComponent<SlowMotion>();
    m.world.frame(engine::World::kHeadlessFrame);
    // The removal is given a second frame to take effect before the name is looked up.
    m.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(m.world.findAllNamed("OnlyInTheHouse").size(), 0u) << "the menu has build index 0";
    EXPECT_FLOAT_EQ(m.world.time().timeScale, 0.4f);
    // The kept ad manager's PlayVideoAds resets the next entry of the menu.
    m.world.audio().listenerPaused = true;
    m.world.loadSceneNow("1Menu");
    // No frame has run since the load, so the time scale and the sound must be put right during
    // the load itself.
    EXPECT_FLOAT_EQ(m.world.time().timeScale, 1);
    EXPECT_FALSE(m.world.audio().listenerPaused);
}
