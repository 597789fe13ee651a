/*
 * Runs the mornings of the game: the day's caption, the view from the bed, and the hand-over to
 * the walking player and the enemy. gameSceneRoutine starts when the component is created, applies
 * the stored settings and plays day 1. After that newDay raises daysCounter and either plays
 * wakeUp for that day or goes to gameOver. wakeUp passes through morningReset, which clears what
 * yesterday left in the enemy. Meanwhile update watches for the finished picture, whose pieces
 * also decide whether there is a sixth day.
 */
#include "game/days/startNewDay.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/audio/backgroundSound.h"
#include "game/days/SoundEffectsPlayerInBed.h"
#include "game/days/VexmorGoneText.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/EnemyEye.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Difficulty.h"
#include "game/frame/Fade.h"
#include "game/frame/saveSensitivityData.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"

using engine::ObjectRef;

namespace {
// Unset references are skipped, so the routines can switch a field without testing it first.
void setActive(const ObjectRef& o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void startNewDay::describe(engine::Fields& f) {
    f("fadeBlackSpeed", fadeBlackSpeed); f("fadeTextSpeed", fadeTextSpeed);
    f("blackScreen", blackScreen); f("blackScreenTexture", blackScreenTexture);
    f("bloodscreen", bloodscreen); f("bloodOnBed", bloodOnBed);
    f("day1", day1); f("day2", day2); f("day3", day3); f("day4", day4); f("day5", day5); f("day6", day6);
    f("day5LastDay", day5LastDay);
    f("day1Text", day1Text); f("day2Text", day2Text); f("day3Text", day3Text); f("day4Text", day4Text);
    f("day5Text", day5Text); f("day6Text", day6Text); f("day5LastDayText", day5LastDayText);
    f("allTexts", allTexts); f("animationHolder", animationHolder); f("playerInBed", playerInBed);
    f("Player", Player); f("playerCam", playerCam); f("clipPlaneHolder", clipPlaneHolder);
    f("joystick", joystick); f("joystickTexture", joystickTexture); f("joystickRingTexture", joystickRingTexture);
    f("crouchButton", crouchButton); f("optionButton", optionButton); f("allBedButtons", allBedButtons);
    f("mittPrick", mittPrick);
    f("Vexmor", Vexmor); f("VexmorEye", VexmorEye); f("VexmorEyeColor", VexmorEyeColor);
    f("daysCounter", daysCounter); f("doorRoom1", doorRoom1); f("doorRoom2", doorRoom2);
    f("gameController", gameController); f("soundHolder", soundHolder); f("soundHolder2", soundHolder2);
    f("musicHolder", musicHolder); f("kliverUrBedLjud", kliverUrBedLjud); f("haveToLeaveText", haveToLeaveText);
    f("KnarrandeGolv", KnarrandeGolv); f("KnarrandeGolvExtreme", KnarrandeGolvExtreme);
    f("RandomNR", RandomNR);
    f("OP1", OP1); f("OP1_2", OP1_2); f("OP1_5", OP1_5); f("OP1_6", OP1_6); f("OP1_7", OP1_7);
    f("OP2", OP2); f("OP2_3", OP2_3); f("OP2_4", OP2_4);
    f("OP3", OP3); f("OP3_2", OP3_2); f("OP3_3", OP3_3); f("OP3_4", OP3_4); f("OP3_5", OP3_5);
    f("OP4", OP4); f("OP4_2", OP4_2); f("OP4_3", OP4_3); f("OP4_4", OP4_4); f("OP4_5", OP4_5);
    f("OP5", OP5); f("OP5_2", OP5_2); f("OP5_3", OP5_3); f("OP5_4", OP5_4);
    f("RandomNRTavelbitar", RandomNRTavelbitar); f("tavla", tavla);
    f("tavelBitPlace1", tavelBitPlace1); f("tavelBitPlace2", tavelBitPlace2); f("tavelBitPlace3", tavelBitPlace3);
    f("tavelbit1", tavelbit1); f("tavelbit2", tavelbit2); f("tavelbit3", tavelbit3); f("tavelbit4", tavelbit4);
    f("allaTavelbitarOnPlace", allaTavelbitarOnPlace); f("playerGetExtraDay", playerGetExtraDay);
    f("Teddy", Teddy); f("TeddyPos", TeddyPos); f("quennithAppeard", quennithAppeard);
    f.method("newDay", [this] { startRoutine(newDay()); });
}

void startNewDay::created() { startRoutine(gameSceneRoutine()); }

// Takes its speed per call, so captions, joystick and black screen can fade at different paces.
// The handle can be awaited.
engine::RoutineHandle startNewDay::fade(engine::Ref<engine::Graphic> target, float from, float to, float speed) {
    return startRoutine(fadeAlpha(world(), target, from, to, speed));
}

// Normal and Easy lay out the picture and one of its three places, while Hard and Extreme do not.
// The difficulties also differ in the floor: Easy switches KnarrandeGolv off, and Extreme uses
// KnarrandeGolvExtreme in its stead.
void startNewDay::applyDifficulty() {
    auto pictures = [this] {
        setActive(tavla, true);
        // The draw is 1 to 3 and is kept in a float field, so it is cast and lowered by one for
        // the array: a draw of 2 switches on places[1], which is tavelBitPlace2.
        RandomNRTavelbitar = static_cast<float>(world().random().rangeInclusive(1, 3));
        const ObjectRef* places[] = {&tavelBitPlace1, &tavelBitPlace2, &tavelBitPlace3};
        setActive(*places[static_cast<int>(RandomNRTavelbitar) - 1], true);
    };
    switch (game::readDifficulty(world().settings())) {
        case game::Difficulty::Normal:
            setActive(KnarrandeGolv, true);
            pictures();
            break;
        case game::Difficulty::Easy:
            setActive(KnarrandeGolv, false);
            pictures();
            break;
        case game::Difficulty::Hard:
            setActive(KnarrandeGolv, true);
            break;
        case game::Difficulty::Extreme:
            setActive(KnarrandeGolvExtreme, true);
            setActive(KnarrandeGolv, false);
            break;
    }
}

// The group must lie in 1..5, since group - 1 is used as an index unchecked; applyPlacementGroup
// sees to that. Objects are switched on here but none off, so the other groups have to be off
// already.
void startNewDay::switchOnGroup(int group) {
    const std::vector<const ObjectRef*> groups[] = {
        {&OP1, &OP1_2, &OP1_5, &OP1_6, &OP1_7},
        {&OP2, &OP2_3, &OP2_4},
        {&OP3, &OP3_2, &OP3_3, &OP3_4, &OP3_5},
        {&OP4, &OP4_2, &OP4_3, &OP4_4, &OP4_5},
        {&OP5, &OP5_2, &OP5_3, &OP5_4},
    };
    for (const ObjectRef* o : groups[group - 1]) setActive(*o, true);
}

void startNewDay::applyPlacementGroup() {
    engine::SettingsStore& settings = world().settings();
    int stored = settings.getInt("randomNR");
    // A stored group outside 1..5 cannot be played; draw a fresh one as on a first game.
    if (stored < 1 || stored > 5) {
        // A drawn group is stored as it is, not moved on: a draw of 3 stores 3, so the next load
        // plays group 3 again and then stores 4.
        int r = world().random().rangeInclusive(1, 5);
        RandomNR = static_cast<float>(r);
        switchOnGroup(r);
        settings.setInt("randomNR", r);
        return;
    }
    RandomNR = static_cast<float>(stored);
    switchOnGroup(stored);
    // Moves the next load on to the following group, with 5 wrapping round to 1. A stored 2 plays
    // group 2 now and leaves 3 behind.
    settings.setInt("randomNR", stored == 5 ? 1 : stored + 1);
}

void startNewDay::startTextSound() {
    if (auto* s = engine::componentOn<SoundEffectsPlayerInBed>(soundHolder)) s->startTextSound();
}

// Settings and placement are applied before the first wait, so they are in force before the
// caption comes up. The rest is day 1, with the enemy enabled after the controls are back.
engine::Routine startNewDay::gameSceneRoutine() {
    engine::SettingsStore& settings = world().settings();
    applyDifficulty();
    saveSensitivityData::set(settings, static_cast<float>(saveSensitivityData::stored(settings)));
    applyPlacementGroup();
    // Zero means that no day was set. Another starting value is kept, and newDay counts on from
    // it.
    if (daysCounter == 0) daysCounter = 1;
    world().renderSettings().fog = settings.getInt("fogOnExtreme") == 1 || settings.getInt("fogOnOff") == 1;

    setActive(allTexts, true);
    co_await engine::seconds(5);
    startTextSound();
    co_await fade(day1, 0, 1, fadeTextSpeed);
    co_await engine::seconds(2);
    // The caption comes in at the speed the field was given and goes out at 1. The field keeps
    // that 1, so the joystick below fades in at it too.
    fadeTextSpeed = 1;
    if (auto* sound = engine::componentOn<backgroundSound>(soundHolder2)) sound->fadeUp = true;
    co_await fade(day1, 1, 0, fadeTextSpeed);

    setActive(day1Text, false);
    setActive(allTexts, false);
    if (auto* a = engine::componentOn<engine::Animation>(animationHolder)) a->crossFade("PlayerInBed");
    setActive(kliverUrBedLjud, true);
    // Here 0 means music on; with another value the holder is left as it is.
    if (settings.getInt("musikOnOff") == 0) setActive(musicHolder, true);
    co_await fade(blackScreen, 0.5f, 0, fadeBlackSpeed);
    setActive(blackScreenTexture, false);
    co_await engine::seconds(6);

    setActive(playerInBed, false);
    setActive(Player, true);
    // With the fog option on, nothing beyond 18 units is drawn; otherwise the view reaches 35.
    if (auto* cam = engine::componentOn<engine::Camera>(clipPlaneHolder))
        cam->farClipPlane = settings.getInt("fogOnOff") == 1 ? 18.0f : 35.0f;
    setActive(joystick, true);
    co_await fade(joystickTexture, 0, 0.5f, fadeTextSpeed);

    if (joystickTexture) joystickTexture->color.a = 0.5f;
    // The ring has no fade of its own and jumps straight to the level the joystick has just
    // reached.
    if (joystickRingTexture) joystickRingTexture->color.a = 0.5f;
    setActive(crouchButton, true);
    setActive(optionButton, true);
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->setEnabled(true);
    setActive(mittPrick, true);
    setActive(kliverUrBedLjud, false);
}

// Moves the count on first and then acts on the new number, so a call during day 1 plays day 2.
// The wake-up is awaited, so this routine lasts as long as the morning does.
engine::Routine startNewDay::newDay() {
    // A fall zone armed yesterday must not make an ordinary drop deadly today.
    if (auto* movement = engine::componentOn<FPSControllerNEW>(Player)) movement->disarmFall();
    daysCounter += 1;
    int day = static_cast<int>(daysCounter);
    // The counter is a float, so a fractional value is turned away as well as a day outside 2..7:
    // 2.5 casts to 2, differs from it, and ends the routine.
    if (daysCounter != static_cast<float>(day) || day < 2 || day > 7) co_return;
    if (day != 7) setActive(allTexts, true);
    switch (day) {
        case 2: co_await startRoutine(wakeUp(2, day2, day2Text)); break;
        case 3: co_await startRoutine(wakeUp(3, day3, day3Text)); break;
        case 4: co_await startRoutine(wakeUp(4, day4, day4Text)); break;
        case 5:
            // Day 5 has two captions. The plain one needs all pieces in and a difficulty other
            // than Hard; otherwise the last-day caption is shown.
            if (game::readDifficulty(world().settings()) != game::Difficulty::Hard && allPiecesIn())
                co_await startRoutine(wakeUp(5, day5, day5Text));
            else
                co_await startRoutine(wakeUp(5, day5LastDay, day5LastDayText));
            break;
        case 6:
            // The sixth day is the reward for the finished picture. Without all pieces the game
            // ends here instead of at day 7.
            if (allPiecesIn())
                co_await startRoutine(wakeUp(6, day6, day6Text));
            else
                gameOver();
            break;
        case 7: gameOver(); break;
    }
}

// The references are taken by value because a coroutine keeps its own copies of such parameters
// across its waits, while a reference parameter could outlive what it refers to.
engine::Routine startNewDay::wakeUp(int day, engine::Ref<engine::ScreenPicture> text, ObjectRef textObject) {
    // Day 3 wakes the player twice.
    for (int run = 0; run < (day == 3 ? 2 : 1); ++run) {
        // The first pass has already handed over the controls, so a pause made since then is
        // lifted before the second pass starts its waits.
        if (run == 1) {
            world().audio().listenerPaused = false;
            world().time().timeScale = 1;
            co_await engine::seconds(1);
        }
        fadeTextSpeed = 3;
        startTextSound();
        co_await fade(text, 0, 1, fadeTextSpeed);
        co_await engine::seconds(2);
        // Started without waiting, so the teddy is put back while the caption goes on. Day 5 does
        // this further down, after the caption has gone.
        if (day != 5) startRoutine(teddyReset());
        fadeTextSpeed = 1;
        if (auto* sound = engine::componentOn<backgroundSound>(soundHolder2)) sound->fadeUp = true;
        co_await fade(text, 1, 0, fadeTextSpeed);
        setActive(textObject, false);
        setActive(allTexts, false);

        // Day 3 has a bed clip of its own and day 5 uses the one from day 1; days 2, 4 and 6 share
        // "PlayerInBed2".
        const char* bedClip = day == 3 ? "PlayerInBed3" : day == 5 ? "PlayerInBed" : "PlayerInBed2";
        // The tag is what marks a door as locked: doorRoom1 changes on day 2 and doorRoom2 on day
        // 3.
        if (day == 2 && doorRoom1) doorRoom1->tag = "innerdoorLocked";
        if (day == 3 && doorRoom2) doorRoom2->tag = "innerdoorLocked";
        if (day == 4 || day == 6) {
            setActive(bloodscreen, true);
            setActive(bloodOnBed, true);
        }
        if (day == 5) startRoutine(teddyReset());
        if (auto* a = engine::componentOn<engine::Animation>(animationHolder)) {
            a->crossFade(bedClip);
            if (auto* s = a->state("PlayerInBed")) s->speed = 1;
        }
        setActive(kliverUrBedLjud, true);

        co_await fade(blackScreen, 0.5f, 0, fadeBlackSpeed);
        setActive(blackScreenTexture, false);
        co_await engine::seconds(6);

        // The bed view goes off and the walking player comes on in the same step, 6 seconds after
        // the black has cleared.
        setActive(playerInBed, false);
        setActive(Player, true);
        // These pick the head-bob clip of the day.
        if (day == 2) {
            setActive(haveToLeaveText, true);
            if (auto* movement = engine::componentOn<FPSControllerNEW>(Player)) movement->day2 = true;
            if (auto* steps = engine::componentOn<Footsteps>(playerCam)) steps->day2 = true;
        } else if (day == 3) {
            const std::pair<engine::Object*, const char*> bobbers[] = {{Player.get(), "FPSControllerNEW"},
                                                                        {playerCam.get(), "Footsteps"}};
            for (auto [holder, type] : bobbers) {
                // Day 2 raised its flag on these same two components, so it is taken down before
                // the flag of day 3 goes up.
                byTypeName::set(holder, type, "day2", "false");
                byTypeName::set(holder, type, "day3", "true");
            }
        }
        setActive(joystick, true);
        co_await fade(joystickTexture, 0, 0.5f, fadeTextSpeed);
        morningReset();
    }
    if (day == 3) {
        world().audio().listenerPaused = false;
        world().time().timeScale = 1;
    }
}

// Runs at the end of each wakeUp pass, so twice on day 3. It gives back the controls and puts the
// enemy into the state she starts a day with.
void startNewDay::morningReset() {
    if (joystickTexture) joystickTexture->color.a = 0.5f;
    if (joystickRingTexture) joystickRingTexture->color.a = 0.5f;
    setActive(crouchButton, true);
    setActive(optionButton, true);
    setActive(allBedButtons, true);
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) {
        brain->setEnabled(true);
        // Contact with the player, the teddy and the bastu are wiped together; a flag left up
        // would let yesterday's situation steer her this morning.
        brain->timerBed = 0;
        brain->playerNearVexmor = false;
        brain->playerHaveTeddy = false;
        brain->playerHiding = false;
        brain->vexmorInBastu = false;
        brain->bastuTimer = 15;
        brain->bastuDoorTimer = 20;
        brain->bastuTimeOff = false;
    }
    // The eye gets its starting range and a neutral grey back, undoing whatever the day before had
    // changed.
    if (auto* eye = engine::componentOn<EnemyEye>(VexmorEye)) eye->seeRange = 200;
    if (auto* r = engine::componentOn<engine::Renderer>(VexmorEyeColor))
        r->material.color = {0.588f, 0.588f, 0.588f, 1};
    setActive(mittPrick, true);
    setActive(kliverUrBedLjud, false);
}

// Acts just on a spawned copy: if the world holds no "Teddy(Clone)", or quennithAppeard is set,
// the teddy stays as it is. Otherwise the copy is destroyed and a new one is placed at TeddyPos.
engine::Routine startNewDay::teddyReset() {
    if (quennithAppeard) co_return;
    engine::Object* old = world().find("Teddy(Clone)");
    if (!old) co_return;
    world().destroy(old);
    if (TeddyPos) world().instantiate(Teddy, TeddyPos->position(), TeddyPos->rotation());
    co_await engine::seconds(0.5);
    // The new copy is found under the same name as the old one, hence the wait in between. Once
    // renamed, it is left alone by the next teddyReset unless another copy has been spawned by
    // then.
    if (engine::Object* copy = world().find("Teddy(Clone)")) copy->name = "Teddy";
}

// Alternates between the two sequences across games. The stored flag is flipped before the call: a
// 1 plays startEndScene2 and leaves 0, and another value plays startEndScene and leaves 1.
void startNewDay::gameOver() {
    engine::SettingsStore& settings = world().settings();
    engine::Object* controller = gameController.get();
    if (settings.getInt("DiffGOsceneData") == 1) {
        settings.setInt("DiffGOsceneData", 0);
        byTypeName::call(controller, "playerDead", "startEndScene2");
    } else {
        settings.setInt("DiffGOsceneData", 1);
        byTypeName::call(controller, "playerDead", "startEndScene");
    }
}

void startNewDay::update() {
    // allaTavelbitarOnPlace works as a latch, so the text is triggered once and not on every frame
    // after the last piece. newDay does not rely on it and asks allPiecesIn again.
    if (!allaTavelbitarOnPlace && allPiecesIn()) {
        allaTavelbitarOnPlace = true;
        if (auto* t = engine::componentOn<VexmorGoneText>(playerGetExtraDay)) t->textOnOff = true;
    }
}
