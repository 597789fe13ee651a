/*
 * Plays mornings of the house on simulated time and checks what the calendar, the options and the
 * settings store make of them. The longer tests load a House, run it through the first morning and
 * then start newDay by hand through playDaysUntil. Options are written before the House takes the
 * store over, because they are expected to be in force once loading and the first frames are done.
 * Tests that span several games share a directory on disk; the rest keep their store in memory.
 * The last two cover the fade and the sensitivity setting without a house.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Fade.h"
#include "game/frame/saveSensitivityData.h"
#include "tests/game/GameFixture.h"

using engine::SettingsStore;

namespace {
constexpr double kFirstMorning = 20;  // seconds from the house opening to the controls handed over
constexpr double kWakeUp = 14;        // one later morning, text to joystick

bool active(House& h, const char* path) { return h.world.findAny(path)->active(); }
// A day text is switched off once it has been shown; the others stay as they were.
bool shown(House& h, const char* text) { return !h.world.findAny(text)->activeSelf(); }
}  // namespace

TEST(DayCycle, TheFirstMorningHandsOverThePlayerAndTheEnemy) {
    // The slider value is static and outlives a House, so a value left by another test would hide
    // the default of 150 expected at the end.
    saveSensitivityData::sliderValue = 0;
    House h(SettingsStore::inMemory());
    h.load();
    h.world.run(4.9);
    EXPECT_TRUE(active(h, "HUD/allTexts"));
    EXPECT_FALSE(active(h, "Player"));
    EXPECT_FALSE(h.component<EnemyAIVexmor>("VexmorParent").enabled());

    // Runs only the rest of the morning, since 4.9 seconds have already passed; the total is the
    // 20 of kFirstMorning.
    h.world.run(kFirstMorning - 4.9);
    auto& days = h.component<startNewDay>("GameController");
    EXPECT_EQ(days.daysCounter, 1);
    EXPECT_TRUE(active(h, "Player"));
    EXPECT_FALSE(active(h, "PlayerInBed"));
    EXPECT_TRUE(h.component<EnemyAIVexmor>("VexmorParent").enabled());
    for (const char* on : {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/OptionButton", "HUD/MittPrick"})
        EXPECT_TRUE(active(h, on)) << on;
    for (const char* off : {"HUD/allTexts", "HUD/BlackScreen", "Sounds/KliverUrBed"}) EXPECT_FALSE(active(h, off)) << off;
    EXPECT_TRUE(active(h, "Sounds/Music")) << "music is on in a fresh install";
    EXPECT_FLOAT_EQ(h.component<engine::UiImage>("HUD/JoystickParent/JoystickKnob").color.a, 0.5f);
    EXPECT_EQ(h.rt.settings().getInt("slideData"), 150);
    EXPECT_FLOAT_EQ(saveSensitivityData::sliderValue, 150);
}

TEST(DayCycle, FogAndViewDistanceFollowTheOptions) {
    struct Case {
        int fogOnOff, fogOnExtreme;
        bool fog;
        float farClip;
    };
    // Either option turns the fog on, but only fogOnOff shortens the view, from 35 to 18. With
    // both set the shorter distance holds.
    for (Case c : {Case{0, 0, false, 35}, Case{1, 0, true, 18}, Case{0, 1, true, 35}, Case{1, 1, true, 18}}) {
        SCOPED_TRACE(testing::Message() << "fogOnOff " << c.fogOnOff << ", fogOnExtreme " << c.fogOnExtreme);
        auto settings = SettingsStore::inMemory();
        settings.setInt("fogOnOff", c.fogOnOff);
        settings.setInt("fogOnExtreme", c.fogOnExtreme);
        House h(std::move(settings));
        h.load();
        h.world.run(kFirstMorning);
        EXPECT_EQ(h.world.renderSettings().fog, c.fog);
        EXPECT_FLOAT_EQ(h.component<engine::Camera>("Player/CameraShakeAnim/Main Camera").farClipPlane, c.farClip);
    }
}

TEST(DayCycle, DifficultyChoosesTheCreakingFloorsAndThePicturePieces) {
    struct Case {
        int diffData;
        bool creaking, creakingExtreme, pictureFrame;
    };
    // Values outside 0 to 3, here 9 and -1, give the same house as 0. Only 3 brings the extreme
    // floor, 1 has no creaking at all, and 2 and 3 go without the picture frame.
    const Case cases[] = {{0, true, false, true},  {1, false, false, true}, {2, true, false, false},
                          {3, false, true, false}, {9, true, false, true},  {-1, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.diffData);
        auto settings = SettingsStore::inMemory();
        settings.setInt("DiffData", c.diffData);
        House h(std::move(settings));
        h.load();
        h.world.frame(engine::World::kHeadlessFrame);
        EXPECT_EQ(active(h, "House/KnarrandeGolv"), c.creaking);
        EXPECT_EQ(active(h, "House/KnarrandeGolvExtreme"), c.creakingExtreme);
        EXPECT_EQ(active(h, "House/Tavla"), c.pictureFrame);
        // Adding the bools counts the places in use, so the test demands exactly one piece beside
        // the frame without fixing which of the three it is.
        int piecesOut = active(h, "House/TavelBitPlace1") + active(h, "House/TavelBitPlace2") + active(h, "House/TavelBitPlace3");
        EXPECT_EQ(piecesOut, c.pictureFrame ? 1 : 0);
    }
}

TEST(DayCycle, PlacementGroupIsDrawnOnceThenCyclesAcrossGames) {
    TempDir data;
    // Each call opens the store from the same path again, so only what the game before wrote to
    // disk can carry over. The House goes away when the call returns.
    auto playOneGame = [&] {
        House h(SettingsStore::open(data.path), 7);
        h.load();
        h.world.frame(engine::World::kHeadlessFrame);
        // Exactly the group named by RandomNR may be active, so the loop below also fails when a
        // second group is left on.
        int used = static_cast<int>(h.component<startNewDay>("GameController").RandomNR);
        const char* firstOfGroup[] = {"OP1", "OP2", "OP3", "OP4", "OP5"};
        for (int g = 1; g <= 5; ++g)
            EXPECT_EQ(h.world.findAny(firstOfGroup[g - 1])->active(), g == used) << "group " << g;
        return used;
    };
    auto stored = [&] { return SettingsStore::open(data.path).getInt("randomNR"); };

    int first = playOneGame();
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 5);
    EXPECT_EQ(stored(), first) << "the first game stores the group it drew";
    EXPECT_EQ(playOneGame(), first) << "the second game plays it again";
    // From the second game on, the store holds the group for the next game, not the one just
    // played. If the first draw is 4, the games play 4, 4, 5, 1, 2, 3, 4, 5: the step after 5 goes
    // back to 1.
    int expected = first == 5 ? 1 : first + 1;
    // Six games are one more than there are groups, so the wrap from 5 to 1 is crossed whatever
    // the first draw was.
    for (int game = 0; game < 6; ++game) {
        EXPECT_EQ(stored(), expected);
        EXPECT_EQ(playOneGame(), expected);
        expected = expected == 5 ? 1 : expected + 1;
    }
}

TEST(DayCycle, AStoredGroupOutsideOneToFiveIsDrawnAfresh) {
    // 6 is the nearest value above the range, and -3 covers the negative side.
    for (int bad : {7, -3, 6}) {
        auto settings = SettingsStore::inMemory();
        settings.setInt("randomNR", bad);
        House h(std::move(settings));
        h.load();
        h.world.frame(engine::World::kHeadlessFrame);
        int used = static_cast<int>(h.component<startNewDay>("GameController").RandomNR);
        EXPECT_GE(used, 1);
        EXPECT_LE(used, 5);
        EXPECT_EQ(h.rt.settings().getInt("randomNR"), used);
    }
}

namespace {
// Plays mornings by calling newDay as the end of a day would.
int playDaysUntil(House& h, int calls) {
    // She stays away: these days end by the calendar, not by a capture. Her
    // brain is off as after a day's end, or the game over, which puts her
    // figure back in the house, would let her catch him again.
    h.world.findAny("VexmorParent")->setActive(false);
    h.component<EnemyAIVexmor>("VexmorParent").setEnabled(false);
    auto& days = h.component<startNewDay>("GameController");
    for (int i = 0; i < calls; ++i) {
        days.startRoutine(days.newDay());
        // The counter is read after newDay has started. While it stands at 3 the world runs 2 * 14
        // + 2 = 30 seconds instead of 14; with the short wait the next newDay could start on top
        // of a morning still under way.
        h.world.run(days.daysCounter == 3 ? 2 * kWakeUp + 2 : kWakeUp);
    }
    return static_cast<int>(days.daysCounter);
}
}  // namespace

TEST(DayCycle, OnHardTheFifthNewDayIsLostAndTheGameOversAlternate) {
    TempDir data;
    // All three games share one directory, and each lost game flips the stored value: an unset 0
    // becomes 1, then 0, then 1 again.
    for (int expectedNext : {1, 0, 1}) {
        auto settings = SettingsStore::open(data.path);
        settings.setInt("DiffData", 2);
        House h(std::move(settings));
        h.load();
        h.world.run(kFirstMorning);
        EXPECT_EQ(playDaysUntil(h, 4), 5);
        EXPECT_TRUE(shown(h, "HUD/allTexts/day5LastDayText")) << "Hard has no fifth-day text";
        EXPECT_FALSE(shown(h, "HUD/allTexts/day5Text"));
        // After four calls the value must still be the old one. Without this check, a flip that
        // came too early would pass as well.
        EXPECT_NE(h.rt.settings().getInt("DiffGOsceneData"), expectedNext) << "not lost yet";
        playDaysUntil(h, 1);
        EXPECT_EQ(h.rt.settings().getInt("DiffGOsceneData"), expectedNext);
        EXPECT_TRUE(active(h, "HUD/allTexts")) << "day 6 switches the texts on even when lost";
    }
}

TEST(DayCycle, AllFourPicturePiecesGrantASixthDay) {
    House h(SettingsStore::inMemory());
    h.load();
    h.world.run(kFirstMorning);
    auto& days = h.component<startNewDay>("GameController");
    // Sets the four flags directly instead of carrying pieces to the frame. The component has to
    // notice them in its own update, hence the frame that follows.
    days.tavelbit1 = days.tavelbit2 = days.tavelbit3 = days.tavelbit4 = true;
    h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_TRUE(days.allaTavelbitarOnPlace);
    auto& message = h.component<VexmorGoneText>("HUD/ExtraDayText");
    auto& picture = h.component<engine::ScreenPicture>("HUD/ExtraDayText");
    h.world.run(1);
    EXPECT_TRUE(picture.enabled());
    // The two runs add up to 5.5 seconds, just past the five the message stays up.
    h.world.run(4.5);
    EXPECT_FALSE(picture.enabled()) << "the message shows for five seconds";
    EXPECT_FALSE(message.textOnOff);

    EXPECT_EQ(playDaysUntil(h, 4), 5);
    EXPECT_TRUE(shown(h, "HUD/allTexts/day5Text"));
    EXPECT_FALSE(shown(h, "HUD/allTexts/day5LastDayText"));
    // One more morning is played here than on the way to a loss on Hard: the sixth day leaves
    // DiffGOsceneData at 0, and only the call after it raises the value to 1.
    EXPECT_EQ(playDaysUntil(h, 1), 6);
    EXPECT_TRUE(active(h, "Player")) << "day 6 is played";
    EXPECT_EQ(h.rt.settings().getInt("DiffGOsceneData"), 0);
    playDaysUntil(h, 1);
    EXPECT_EQ(h.rt.settings().getInt("DiffGOsceneData"), 1) << "the seventh day is lost";
}

TEST(DayCycle, ACarriedTeddyIsBackInItsPlaceNextMorning) {
    for (bool inCradle : {false, true}) {
        SCOPED_TRACE(inCradle ? "laid in the cradle" : "dropped elsewhere");
        House h(SettingsStore::inMemory());
        h.load();
        h.world.run(kFirstMorning);
        engine::Object* teddy = h.world.find("Teddy");
        teddy->name = "Teddy(Clone)";  // as the hands leave a teddy they put down
        // Moved far off, so that a teddy merely renamed where it lies would not pass for one
        // brought back, unless its place were at x 20 too.
        teddy->setPosition({20, 0, 20});
        auto& days = h.component<startNewDay>("GameController");
        // This flag alone tells the two cases apart; the teddy lies in the same spot in both. When
        // it is set the put-down copy stays and no fresh one appears, otherwise the copy goes and
        // a single Teddy stands at its place.
        days.quennithAppeard = inCradle;
        playDaysUntil(h, 1);
        if (inCradle) {
            EXPECT_EQ(h.world.count("Teddy(Clone)"), 1);
            EXPECT_EQ(h.world.count("Teddy"), 0);
        } else {
            EXPECT_EQ(h.world.count("Teddy(Clone)"), 0);
            ASSERT_EQ(h.world.count("Teddy"), 1);
            EXPECT_FLOAT_EQ(h.world.find("Teddy")->position().x, h.world.findAny("TeddyPos")->position().x);
        }
    }
}

TEST(DayCycle, TheSecondMorningLocksTheFirstDoor) {
    House h(SettingsStore::inMemory());
    h.load();
    h.world.run(kFirstMorning);
    playDaysUntil(h, 1);
    EXPECT_EQ(h.world.findAny("DoorRoom1")->tag, "innerdoorLocked");
    // The second door is checked too, so that locking every door would not pass.
    EXPECT_EQ(h.world.findAny("DoorRoom2")->tag, "innerdoorClosed");
    EXPECT_TRUE(active(h, "HUD/HaveToLeaveText"));
    EXPECT_TRUE(active(h, "Player"));
}

TEST(Fade, WritesEachFrameAndStopsShortOfTheEnd) {
    engine::Runtime rt(SettingsStore::inMemory());
    auto* picture = rt.world().createObject("Text")->addComponent<engine::ScreenPicture>();
    picture->color.a = 0.9f;
    // 0.25 per frame at 60 frames a second.
    picture->startRoutine(fadeAlpha(rt.world(), engine::Ref<engine::ScreenPicture>(picture->object().slot(), picture), 0, 1, 15));
    // Sampled before any frame has run: starting the routine must already have replaced the 0.9
    // with the start value 0.
    std::vector<float> seen{picture->color.a};
    for (int i = 0; i < 6; ++i) {
        rt.world().frame(engine::World::kHeadlessFrame);
        seen.push_back(picture->color.a);
    }
    // Steps of 15 / 60 = 0.25 give 0.25, 0.5 and 0.75. The step that would reach 1 is never
    // written, so the value rests at 0.75, and a caller that needs the exact end value has to set
    // it itself.
    std::vector<float> expected{0, 0.25f, 0.5f, 0.75f, 0.75f, 0.75f, 0.75f};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5) << "frame " << i;
}

TEST(Sensitivity, GetterFallsBackAndSetterTakesOnlyValuesAboveTen) {
    struct Case {
        float before;
        int stored;
        float set;  // 0: do not set
        float expectValue;
        int expectStored;
    };
    // A value in memory comes first, then the stored one, then 150. The first row also shows that
    // reading the default does not store it. The limit is strict: 10 is refused, while 10.5 is
    // accepted and stored as 10.
    const Case cases[] = {
        {0, 0, 0, 150, 0},          // fresh install
        {0, 240, 0, 240, 240},      // the store wins over nothing
        {200, 0, 10, 200, 0},       // the slider's low end stores nothing
        {200, 0, 9, 200, 0},
        {200, 0, 10.5f, 10.5f, 10}, // the whole part is stored, the fraction kept in memory
        {200, 0, 600, 600, 600},
    };
    for (const Case& c : cases) {
        auto store = SettingsStore::inMemory();
        // A 0 in the table leaves the key out altogether, as in a fresh install.
        if (c.stored) store.setInt("slideData", c.stored);
        saveSensitivityData::sliderValue = c.before;
        if (c.set != 0) saveSensitivityData::set(store, c.set);
        EXPECT_FLOAT_EQ(saveSensitivityData::get(store), c.expectValue);
        EXPECT_EQ(store.getInt("slideData"), c.expectStored);
    }
    // Puts the shared static back, so that tests running later in the same process do not inherit
    // 600.
    saveSensitivityData::sliderValue = 0;
}
