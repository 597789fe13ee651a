/*
 * Drives bear traps in a loaded house and checks what a snap does to the player, to her hearing
 * and to the noise markers. Every test builds its own TrapHouse, which switches her component off
 * so that her own behaviour does not disturb the fields the tests reset and read back. A trap is
 * laid, then sprung by the player's body, a dropped item or the shot flag, and the world is
 * stepped before the outcome is read. A noise is a marker object known by its name, with one name
 * for the current noise and another for the previous one.
 */
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"
#include "game/enemy/BearTrap.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerInBeartrap.h"
#include "tests/game/AfterFirstMorning.h"

namespace {
const engine::Vec3 kTrapSpot{4.5f, 0, 4.5f};  // the first bedroom floor, clear of the player
constexpr const char* kMarker = "TempNavObjects(Clone)";
constexpr const char* kOldMarker = "TempNavObjects(Clone)Old";

struct TrapHouse : AfterFirstMorning {
    playerInBeartrap* overlay = nullptr;

    TrapHouse() {
        overlay = &componentOf<playerInBeartrap>(*h.world.findAny("GameController"));
        // She stays out of it: no traps of her own, no capture of a stuck player.
        e->setEnabled(false);
    }
    // Steps one frame before returning, so a trap laid under the player may already have reacted.
    // The reference points into the clone, so once the trap's time may be up the tests count
    // clones by name instead of using it.
    BearTrap& lay(engine::Vec3 at) {
        engine::Object* trap = h.world.instantiate({"BearTrap"}, at, {});
        h.world.frame(engine::World::kHeadlessFrame);
        return *trap->getComponent<BearTrap>();
    }
    // The name given here is what makes the clone the current noise or the previous one.
    engine::Object* placeMarker(engine::Vec3 at, const char* name) {
        engine::Object* m = h.world.instantiate({"TempNavObjects"}, at, {});
        m->name = name;
        return m;
    }
    // False when there is no current marker. It looks at a single match, so it suits a world with
    // at most one marker of that name.
    bool markerAt(engine::Vec3 at) {
        engine::Object* m = h.world.find(kMarker);
        return m && (m->position() - at).length() < 0.01f;
    }
    // Sets each field to the opposite of what expectHeard demands, so a pass there cannot come
    // from values left over from before the snap.
    void hearingCleared() {
        e->vexmorHearObject = false;
        e->startTimerSearch = e->VexmorSearching = true;
        e->timerSearch = 5;
    }
    void expectHeard() {
        EXPECT_TRUE(e->vexmorHearObject);
        EXPECT_FALSE(e->startTimerSearch);
        EXPECT_FALSE(e->VexmorSearching);
        EXPECT_FLOAT_EQ(e->timerSearch, 0);
    }
};
}  // namespace

TEST(BearTrap, ThePlayerSteppingInIsHeldFrozenAndHeardUntilFreed) {
    TrapHouse t;
    engine::Object* player = t.h.world.findAny("Player");
    t.placeMarker({9, 0, 9}, kMarker);
    t.hearingCleared();
    // His position is the centre of his body, so the trap is lowered by the standing offset to lie
    // at his feet.
    BearTrap& trap = t.lay(player->position() - engine::Vec3{0, kStand, 0});  // on the floor under him
    t.h.world.run(0.1);

    EXPECT_TRUE(trap.playerStuck);
    EXPECT_TRUE(trap.beartrapOn);
    EXPECT_EQ(trap.object().tag, "BearTrapActivated");
    auto& move = t.h.component<FPSControllerNEW>("Player");
    // One sum covers three speeds: with none of them negative, it is zero only when each is zero.
    EXPECT_EQ(move.forwardSpeed + move.backwardSpeed + move.sidestepSpeed, 0);
    EXPECT_FLOAT_EQ(t.h.component<engine::CharacterController>("Player").height(), 2.31f);
    for (const char* off : {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/AllBedButtons"})
        EXPECT_FALSE(t.h.world.findAny(off)->activeSelf()) << off;
    t.expectHeard();
    EXPECT_EQ(t.h.world.count(kOldMarker), 1) << "the noise before stays as the previous one";
    EXPECT_TRUE(t.markerAt(trap.object().position()));
    EXPECT_TRUE(t.overlay->bloodON);

    // An untouched trap is gone after 120 seconds, as the table further down has it, so 125 would
    // be too long for one that held nobody.
    t.h.world.run(125);
    EXPECT_EQ(t.h.world.count("BearTrap(Clone)"), 1) << "it holds him past its lifetime";
}

TEST(BearTrap, CaughtCrouchingHeIsHeldWithHisViewAtStandingHeight) {
    TrapHouse t;
    auto& crawl = t.h.component<playerCrawl>("HUD/CrouchButtonParent/PlayerHukarSigButton");
    engine::Object& head = *t.h.world.findAny("Player/CameraShakeAnim");
    crawl.crouch();
    t.h.world.run(0.5);
    // Confirms the crouch really lowered the head; without this the later check for 0.786 could
    // pass with the head never having moved.
    ASSERT_NEAR(head.localPosition().y, 0.016f, 1e-4f);
    engine::Object* player = t.h.world.findAny("Player");
    // The crouched capsule is 1.8 high, hence the 0.9 to its centre. Using the standing offset
    // here would put the trap too far down.
    t.lay(player->position() - engine::Vec3{0, 0.9f + 0.075f, 0});  // the crouched body's centre is 0.9 up
    t.h.world.run(0.1);
    EXPECT_FLOAT_EQ(head.localPosition().y, 0.786f) << "the trap lifts the head the crouch lowered";
    EXPECT_FALSE(crawl.PlayerHukarSig);
    // The same height as when he is caught standing, so the trap sets its own value whatever
    // posture he was in.
    EXPECT_FLOAT_EQ(t.h.component<engine::CharacterController>("Player").height(), 2.31f);
}

TEST(BearTrap, SnappedEmptyItIsHeardAndGoesAfterItsTime) {
    enum class Spring { Item, Shot, Untouched };
    struct Case {
        const char* what;
        Spring spring;
        bool currentMarker, oldMarker;
        bool markerAtTrap;  // a fresh marker lies at the trap afterwards
        double lifetime;    // seconds from the snap, or from laying it when untouched
    };
    // The outcome depends on what sprang the trap and which markers were there. An item leaves a
    // fresh marker at the trap either way. A shot with a marker at (9, 0, 9) leaves no marker at
    // all, while a shot with none around leaves one at the trap, (4.5, 0, 4.5).
    const Case cases[] = {
        {"an item lands in it", Spring::Item, true, true, true, 20},
        {"an item lands in it, no noise before", Spring::Item, false, false, true, 20},
        {"shot during a noise", Spring::Shot, true, false, false, 10},
        {"shot after a noise", Spring::Shot, false, true, false, 10},
        {"shot in silence", Spring::Shot, false, false, true, 10},
        {"left alone", Spring::Untouched, false, false, false, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrapHouse t;
        if (c.currentMarker) t.placeMarker({9, 0, 9}, kMarker);
        if (c.oldMarker) t.placeMarker({9, 0, 8}, kOldMarker);
        t.hearingCleared();
        BearTrap& trap = t.lay(kTrapSpot);
        if (c.spring == Spring::Item) t.h.world.instantiate({"Hammare"}, kTrapSpot + engine::Vec3{0, 0.25f, 0}, {});
        // The flag stands for a hit, so no projectile has to be flown into the trap.
        if (c.spring == Spring::Shot) trap.beartrapShot = true;
        // The snap, the hearing and the marker changes must all be done within these two frames.
        t.h.world.frame(engine::World::kHeadlessFrame);
        t.h.world.frame(engine::World::kHeadlessFrame);

        if (c.spring != Spring::Untouched) {
            EXPECT_TRUE(trap.beartrapOn);
            t.expectHeard();
        }
        EXPECT_FALSE(trap.playerStuck);
        EXPECT_EQ(t.markerAt(kTrapSpot), c.markerAtTrap);
        if (!c.markerAtTrap) {
            EXPECT_EQ(t.h.world.count(kMarker), 0);
        }
        EXPECT_EQ(t.h.world.count(kOldMarker), 0);
        // Brackets the removal: for a lifetime of 20 the trap must still lie there after 19.8
        // seconds and be gone after 20.1, give or take the two frames above.
        t.h.world.run(c.lifetime - 0.2);
        EXPECT_EQ(t.h.world.count("BearTrap(Clone)"), 1);
        t.h.world.run(0.3);
        EXPECT_EQ(t.h.world.count("BearTrap(Clone)"), 0);
    }
}

TEST(BearTrap, AShotAtASprungTrapDoesNothing) {
    TrapHouse t;
    BearTrap& trap = t.lay(kTrapSpot);
    trap.beartrapShot = true;
    t.h.world.run(5);
    // Taken once the first shot's countdown is under way, so a restart by the second shot would
    // show as a jump in the timer.
    const float timeLeft = trap.timer;
    t.hearingCleared();
    trap.beartrapShot = true;
    t.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_FALSE(trap.beartrapShot);
    // The timer has lost exactly one frame's worth, so the second shot neither restarted nor
    // shortened the countdown.
    EXPECT_NEAR(trap.timer, timeLeft - engine::World::kHeadlessFrame, 1e-4);
    EXPECT_FALSE(t.e->vexmorHearObject);
}

TEST(BearTrap, InTheHouseHoldingTheRemoveButtonWhileLookingDownFreesHim) {
    TrapHouse t;
    engine::Object* player = t.h.world.findAny("Player");
    t.lay(player->position() - engine::Vec3{0, kStand, 0});  // on the floor under him
    t.h.world.run(0.5);
    ASSERT_EQ(t.h.world.count("BearTrap(Clone)"), 1);
    t.h.component<CameraFollowExample>("Player").rotationx = -80;  // as far down as he can look
    t.h.world.frame(engine::World::kHeadlessFrame);
    auto& button = t.h.component<engine::ScreenPicture>("HUD/ActionButtons/TrapButton");
    ASSERT_TRUE(button.enabled()) << "looking at the trap shows the button";
    // The rectangle depends on the screen size, so the touch point is worked out from the live
    // input size rather than written as fixed pixels.
    engine::ScreenRect r = button.screenRect(t.h.rt.input().screenWidth, t.h.rt.input().screenHeight);
    const float x = r.x + r.w / 2, y = r.y + r.h / 2;
    t.h.rt.input().feedTouch(0, engine::TouchPhase::Began, x, y);
    // The touch has to be fed again before every frame to count as held. Freeing him takes a long
    // hold, and 130 frames are enough for it.
    for (int i = 0; i < 130; ++i) {
        t.h.rt.input().feedTouch(0, engine::TouchPhase::Stationary, x, y);
        t.h.world.frame(engine::World::kHeadlessFrame);
    }
    t.h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(t.h.world.count("BearTrap(Clone)"), 0);
    // Back to the standing forward speed, which the trap had set to zero.
    EXPECT_EQ(t.h.component<FPSControllerNEW>("Player").forwardSpeed, 5);
    EXPECT_FALSE(button.enabled());
    EXPECT_TRUE(t.h.world.findAny("HUD/JoystickParent")->activeSelf());
}
