/*
 * Works the house's doors, drawers, window and sauna bar through the on-screen button, and lets
 * the enemy meet the same doors on her own walks. HouseDoors looks for a spot with a clear view of
 * an object, turns the player to it, taps, and reads the object's tag, which carries its state,
 * such as innerdoorOpen or innerdoorLocked. It starts with the enemy switched off; the sauna tests
 * bring her back once the scene is set. HerWay steers her by her target instead. Waits are in
 * world time and must outlast the movement they cover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/days/playerCaught.h"
#include "game/days/startNewDay.h"
#include "game/player/CameraFollowExample.h"
#include "game/world/openDoors.h"
#include "tests/game/AfterFirstMorning.h"
#include "game/items/pickUp.h"

using engine::Vec3;

namespace {
// Together with the next value this puts his eye 1.38 + 0.786 = 2.166 above the floor he stands
// on.
constexpr float kEyeAboveCentre = 0.786f;
constexpr float kCentreAboveFloor = 1.38f;

// The real house after its first morning, with the enemy away: the player
// stands where he can see a door, looks at it and taps the open-door button.
struct HouseDoors : AfterFirstMorning {
    openDoors& doors;
    pickUp& hands;

    HouseDoors()
        : doors(h.component<openDoors>("Player/CameraShakeAnim/Main Camera")), hands(h.component<pickUp>("Player")) {
        // Out of play, she can neither catch him nor change a door between a test's presses.
        obj("VexmorParent").setActive(false);
    }
    engine::Object& obj(const std::string& path) { return *h.world.findAny(path); }
    const std::string& tag(const std::string& path) { return obj(path).tag; }
    void frame() { h.world.frame(engine::World::kHeadlessFrame); }
    void run(double s) { h.world.run(s); }
    bool button() { return obj("HUD/ActionButtons/OpenDoorButton").active(); }

    // Puts the player's eye where a straight look reaches the object, on the
    // floor of the spot, and turns his body and head to it.
    bool lookAt(const std::string& path) {
        engine::Object& target = obj(path);
        auto* physics = engine::PhysicsWorld::of(h.world);
        // The middle of the box collider goes ahead of the object's own position, because a door's
        // origin may lie at its edge, where a ray can miss it.
        std::vector<Vec3> aims{target.position()};
        if (auto* box = target.getComponent<engine::BoxCollider>())
            aims.insert(aims.begin(), target.transformPoint(box->center()));
        for (Vec3 aim : aims)
            for (float d : {2.0f, 2.8f, 1.5f})
                for (int k = 0; k < 16; ++k) {
                    // Steps of 22.5 degrees around the aim: k = 4 gives 90 degrees and a spot d
                    // units along +x.
                    float a = static_cast<float>(k) * 3.14159265f / 8;
                    Vec3 spot = aim + Vec3{std::sin(a) * d, 0, std::cos(a) * d};
                    // Finds the floor under the spot by looking down from 1.5 above the aim for at
                    // most 6 units. The mask leaves out layer 8; a spot with nothing beneath it is
                    // skipped.
                    auto floor = physics->raycast(spot + Vec3{0, 1.5f, 0}, {0, -1, 0}, 6, ~(1u << 8));
                    if (!floor) continue;
                    Vec3 centre = floor->point + Vec3{0, kCentreAboveFloor + 0.01f, 0};
                    Vec3 eye = centre + Vec3{0, kEyeAboveCentre, 0};
                    Vec3 to = aim - eye;
                    // The first thing hit must be the object itself, so a spot behind furniture or
                    // another door is rejected. The reach of 3.8 is a little shorter than the 4
                    // used for the final check from the camera.
                    auto seen = physics->raycast(eye, to, 3.8f, ~(1u << 8));
                    if (!seen || seen->object != &target) continue;
                    obj("Player").setPosition(centre);
                    obj("Player").setEulerAngles({0, std::atan2(to.x, to.z) * 180 / 3.14159265f, 0});
                    // The angle below the horizon, in degrees: an aim 1 lower and 2 away gives
                    // about 26.6. The look script counts downward as negative, hence the sign on
                    // the next line.
                    float down = std::atan2(-to.y, std::hypot(to.x, to.z)) * 180 / 3.14159265f;
                    h.component<CameraFollowExample>("Player").rotationx = -down;
                    // Two frames, so that the camera has taken up the new angle and the button has
                    // reacted to it before either is checked.
                    frame();
                    frame();
                    engine::Object& cam = obj("Player/CameraShakeAnim/Main Camera");
                    // The first ray started at a calculated eye, so the view is checked again from
                    // the real camera.
                    auto view = physics->raycast(cam.position(), cam.forward(), 4, ~(1u << 8));
                    if (button() && view && view->object == &target) return true;
                }
        return false;
    }
    // A finger lands on the open-door button and lifts.
    void tapOpenButton() {
        // The touch point comes from the picture's current rectangle, and press and lift get a
        // frame each so that both are seen.
        auto* picture = obj("HUD/ActionButtons/OpenDoorButton").getComponent<engine::Graphic>();
        auto& input = h.rt.input();
        engine::ScreenRect r = picture->screenRect(input.screenWidth, input.screenHeight);
        input.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        frame();
        input.feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        frame();
    }
    // Walks him with the stick from a spot, facing a way, for a while; where he got to.
    Vec3 walk(Vec3 from, float yaw, double seconds) {
        // The starting point is the capsule's centre. The position is read as soon as the stick is
        // released, with no time to settle.
        obj("Player").setPosition(from);
        obj("Player").setEulerAngles({0, yaw, 0});
        h.rt.input().setAxis("Vertical", 1);
        run(seconds);
        h.rt.input().setAxis("Vertical", 0);
        return obj("Player").position();
    }
    // Looks down at the floor first, which ends a press still pending from a
    // locked door, then at the object; taps, and waits for it to settle.
    std::string press(const std::string& path, double settle) {
        // -80 is almost straight down. The two frames let the view leave the previous object
        // before the next search starts.
        h.component<CameraFollowExample>("Player").rotationx = -80;
        frame();
        frame();
        // Returning a text instead of a tag makes the caller's comparison fail with the reason in
        // its message.
        if (!lookAt(path)) return "(not in view)";
        tapOpenButton();
        run(settle);
        return tag(path);
    }
};
}  // namespace

TEST(HouseDoors, TheOpenButtonOpensAndClosesEveryKindOfDoorDrawerAndCabinet) {
    struct Row {
        const char* path;
        const char* openTag;
        const char* closedTag;
        // How long the object takes to reach its new state; each press waits 0.2 s beyond it, so
        // 1.2 s or 0.7 s.
        double delay;
    };
    const Row rows[] = {
        {"House/Bedroom1/DoorLaundry", "innerdoorOpen", "innerdoorClosed", 1},
        {"House/Laundry/LaundryCabinet/SmallDoor", "smalldoorOpen", "smalldoorClosed", 1},
        {"House/Bedroom1/Wardrobe1/Garde1", "garde1Open", "garde1Closed", 0.5},
        {"House/Kitchen/WallCabinetA/KitchenDoor1Left", "kitchenDoor1Open", "kitchenDoor1Closed", 0.5},
        {"House/Kitchen/CounterA/KitchenDoor2", "kitchenDoor2Open", "kitchenDoor2Closed", 0.5},
        {"House/Kitchen/Fridge/Kyl", "kylOpen", "kylClosed", 0.5},
        {"House/Bedroom1/Nightstand/DrawerSlot/Loda", "loda1Open", "loda1Closed", 0.5},
        {"House/Kitchen/CounterB/DrawerSlotTopLeft/Loda", "loda2Open", "loda2Closed", 0.5},
        {"House/LivingRoom/Vitrine/VitrinDoorL", "vitrindoorVRLopen", "vitrindoorVRLclosed", 1},
        {"House/LivingRoom/Vitrine/VitrinDoorR", "vitrindoorVRRopen", "vitrindoorVRRclosed", 1},
        {"House/Hall/Vitrine/VitrinDoorL", "vitrindoorLopen", "vitrindoorLclosed", 1},
        {"House/Hall/Vitrine/VitrinDoorR", "vitrindoorRopen", "vitrindoorRclosed", 1},
        {"House/Garage/Car/Motorhuv", "motorhuvOpen", "motorhuvClosed", 1},
    };
    HouseDoors d;
    // The rows share one house, and each leaves its object closed again, so an open door does not
    // get in the way of the next row.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(d.press(r.path, r.delay + 0.2), r.openTag);
        EXPECT_EQ(d.press(r.path, r.delay + 0.2), r.closedTag);
    }
}

TEST(HouseDoors, TheAtticDoorShutsAndLocksBehindThePlayerAndThenOnlyRattles) {
    HouseDoors d;
    const char* door = "House/Landing/AtticDoor";
    EXPECT_EQ(d.press(door, 1.2), "innerdoorOpen");
    // With the 1.2 s already spent in press this is 5.2 s after the tap, past the four seconds and
    // the closing itself.
    d.run(4);
    EXPECT_EQ(d.tag(door), "innerdoorLocked") << "shut by itself four seconds after it opened";
    // press would wait and return only the tag, which stays the same for a locked door; tapping by
    // hand allows a look at the rattle while it plays.
    ASSERT_TRUE(d.lookAt(door));
    d.tapOpenButton();
    d.frame();
    EXPECT_TRUE(d.obj(door).getComponent<engine::Animation>()->isPlaying("InnerdoorLocked"));
    d.run(1.5);
    EXPECT_EQ(d.tag(door), "innerdoorLocked");
}

TEST(HouseDoors, TheCarBootNeedsTheCarKey) {
    HouseDoors d;
    const char* boot = "House/Garage/Car/Baklucka";
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaLocked");
    EXPECT_TRUE(d.obj("HUD/Hints/NeedCarkeyText").activeSelf());
    // Marks the key as held directly, without picking it up. The later presses show that the boot
    // then goes through open and closed like any other door.
    d.hands.item(items::CarKey).held = true;
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaOpen");
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaClosed");
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaOpen") << "once unlocked it stays so";
}

TEST(HouseDoors, TheGaragePortOpensAndTheExitDoorIsNotForThisButton) {
    HouseDoors d;
    // The thing he looks at is a separate collider; the port that moves is another object, and the
    // collider is gone once it has been used.
    ASSERT_TRUE(d.lookAt("House/Garage/GaragePortCollider"));
    d.tapOpenButton();
    d.frame();
    EXPECT_TRUE(
        d.obj("House/Garage/GaragePortRig/GaragePort").getComponent<engine::Animation>()->isPlaying("garageportOpen"));
    EXPECT_EQ(d.h.world.findAny("House/Garage/GaragePortCollider"), nullptr);

    // Looking up at the open sky hides the button; the exit door does not show it.
    d.h.component<CameraFollowExample>("Player").rotationx = 80;
    d.frame();
    d.frame();
    // lookAt accepts a button that is already showing, so one left over from the port could make
    // the exit door seem to work.
    ASSERT_FALSE(d.button());
    EXPECT_FALSE(d.lookAt("House/Hall/ExitDoor")) << "no button at the exit door";
    EXPECT_EQ(d.tag("House/Hall/ExitDoor"), "exitdoor");
}

TEST(HouseDoors, ThePlayerJumpsOutOfTheWindowAndBackIn) {
    HouseDoors d;
    engine::Object& player = d.obj("Player");
    const Vec3 inside = d.obj("House/LivingRoom/JumpWindowRig/CanJumpOut").position();
    // Aims 1.05 along the window's own x axis from its origin, and takes that point's height as
    // the eye level below.
    const Vec3 window = d.obj("House/LivingRoom/JumpWindowRig/JumpWindow").transformPoint({1.05f, 0, 0});
    auto standAndLook = [&](Vec3 at) {
        // Lowers the centre by the eye's offset so that the eye is level with the aim; with no
        // tilt the view then meets it. The height passed in is ignored.
        player.setPosition({at.x, window.y - kEyeAboveCentre, at.z});
        Vec3 to = window - at;
        player.setEulerAngles({0, std::atan2(to.x, to.z) * 180 / 3.14159265f, 0});
        d.h.component<CameraFollowExample>("Player").rotationx = 0;
        d.run(0.2);
    };
    standAndLook(inside);
    EXPECT_TRUE(d.doors.canJumpOut);
    EXPECT_TRUE(d.button());
    d.tapOpenButton();
    d.frame();
    // The player is switched off for the jump and returns on the other side, so the test waits for
    // him before comparing z with the window's.
    EXPECT_FALSE(player.activeSelf());
    d.run(2.2);
    ASSERT_TRUE(player.activeSelf());
    EXPECT_GT(player.position().z, window.z) << "outside";

    standAndLook(d.obj("House/LivingRoom/JumpWindowRig/CanJumpIn").position());
    EXPECT_TRUE(d.doors.canJumpIn);
    d.tapOpenButton();
    d.frame();
    EXPECT_FALSE(player.activeSelf());
    d.run(1.9);
    ASSERT_TRUE(player.activeSelf());
    EXPECT_LT(player.position().z, window.z) << "back inside";
}

namespace {
// The house after its first morning with the player out of her way: she
// walks from the hall to the first bedroom, through DoorRoom1.
struct HerWay : AfterFirstMorning {
    engine::Object& her() { return *h.world.findAny("VexmorParent"); }
    engine::Object& obj(const std::string& path) { return *h.world.findAny(path); }
    float agentSpeed() { return her().getComponent<engine::NavMeshAgent>()->speed; }
    bool doorPlays(const char* clip) {
        return obj("House/Bedroom1/DoorRoom1").getComponent<engine::Animation>()->isPlaying(clip);
    }
    // Returns the seconds waited, or a value not below the limit when it timed out, which is why
    // callers compare with the same limit. A condition that already holds gives 0.
    double until(const std::function<bool()>& done, double limit) {
        double t = 0;
        for (; !done() && t < limit; t += 0.02) h.world.frame(0.02f);
        return t;
    }
    void walkToTheBedroom() {
        obj("Player").setActive(false);
        // She starts at x = 12.6 facing -x, towards the bedroom; x below 9 later counts as through
        // the door.
        her().setPosition({12.6f, 0, 3.75f});
        her().setEulerAngles({0, -90, 0});
        e->target = obj("Nav3").ref();
        e->timer = 0;
        e->safeTimer = 0;
    }
};
}  // namespace

TEST(HerWayInTheHouse, SheStopsAtAClosedDoorOnHerPatrolIdlesTwoSecondsOpensItAndWalksOn) {
    HerWay w;
    w.walkToTheBedroom();
    // The clock for the wait starts here, in the frame where she notices the door.
    ASSERT_LT(w.until([&] { return w.e->vexmorSeeDoor; }, 10), 10);
    EXPECT_FLOAT_EQ(w.agentSpeed(), 0);
    w.h.world.run(1);
    EXPECT_TRUE(w.obj("VexmorParent/VexmorBody").getComponent<engine::Animation>()->isPlaying("idle"));
    // One second has already run, so it is added to the rest: the total from noticing the door
    // must come to about two.
    double waited = 1 + w.until([&] { return w.doorPlays("InnerdoorOpen"); }, 5);
    EXPECT_NEAR(waited, 2, 0.1);
    EXPECT_FLOAT_EQ(w.agentSpeed(), 1.2f);
    EXPECT_LT(w.until([&] { return w.her().position().x < 9; }, 10), 10) << "into the bedroom";
    EXPECT_FLOAT_EQ(w.agentSpeed(), 1.2f);
}

TEST(HerWayInTheHouse, ALockedDoorIsRattledAndFromFourSecondsOnSheUnlocksIt) {
    HerWay w;
    // Changing the tag is enough to lock the door, because that is where its state is read.
    w.obj("House/Bedroom1/DoorRoom1").tag = "innerdoorLocked";
    w.walkToTheBedroom();
    ASSERT_LT(w.until([&] { return w.e->vexmorSeeLockedDoor; }, 10), 10);
    w.h.world.run(1);
    EXPECT_TRUE(w.doorPlays("InnerdoorLocked")) << "rattling";
    EXPECT_EQ(w.obj("House/Bedroom1/DoorRoom1").tag, "innerdoorLocked");
    // Again counted from the moment she noticed the door, with the second already run included:
    // about four in total.
    double more = 1 + w.until([&] { return w.doorPlays("InnerdoorOpen"); }, 5);
    EXPECT_NEAR(more, 4, 0.1);
    EXPECT_LT(w.until([&] { return w.her().position().x < 9; }, 10), 10);
}

TEST(HerWayInTheHouse, SheOpensTheWardrobeThePlayerHidesIn) {
    HerWay w;
    w.obj("Player").setPosition({-0.675f, 1.39f, 6.9f});
    // Gives the wardrobe's volume time to notice him; without the hidden flag the rest would test
    // nothing.
    w.h.world.run(0.2);
    ASSERT_TRUE(w.e->playerHiding) << "the wardrobe's volume";
    w.her().setPosition({3.6f, 0, 6.9f});
    w.her().setEulerAngles({0, -90, 0});
    w.e->vexmorIsFollow = true;
    w.e->target = w.obj("Player").ref();
    bool opened = false;
    // Checks after every frame for up to 8 s, since the opening clip can be seen only while it
    // plays.
    for (double t = 0; t < 8 && !opened; t += 0.02) {
        w.e->vexmorIsFollow = true;  // the chase, which would end without sight
        w.h.world.frame(0.02f);
        opened = w.obj("House/Bedroom1/Wardrobe1/Garde1").getComponent<engine::Animation>()->isPlaying("Garde1Open");
    }
    EXPECT_TRUE(opened);
    // Takes her away so that she cannot interfere while he walks out towards +x, from -0.675 to
    // beyond 1.
    w.her().setActive(false);
    w.obj("Player").setEulerAngles({0, 90, 0});
    w.h.rt.input().setAxis("Vertical", 1);
    w.h.world.run(1);
    w.h.rt.input().setAxis("Vertical", 0);
    ASSERT_GT(w.obj("Player").position().x, 1) << "he walked out";
    EXPECT_FALSE(w.e->playerHiding);
}

// The day cycle locks DoorRoom1 on the second morning and DoorRoom2 on the
// third: the button only rattles them and they hold the player, while the
// laundry door still lets him out of the first bedroom.
TEST(HouseDoors, OnDaysTwoAndThreeTheLockedBedroomDoorsHoldAndTheLaundryLetsHimOut) {
    HouseDoors d;
    // Both days run in one house, since the third morning can only be reached through the second.
    for (int day : {2, 3}) {
        SCOPED_TRACE(day);
        // Sets the caught flag directly to end the day; the 24 s must cover the catch and the
        // start of the next morning, which the day counter confirms.
        d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
        d.run(8 + 16);
        ASSERT_EQ(d.h.component<startNewDay>("GameController").daysCounter, day);
        // Done again for each day, because she takes part once more after a new morning.
        d.obj("VexmorParent").setActive(false);
        const std::string locked = day == 2 ? "House/Bedroom1/DoorRoom1" : "House/Bedroom1/DoorRoom2";
        EXPECT_EQ(d.tag(locked), "innerdoorLocked");
        ASSERT_TRUE(d.lookAt(locked));
        d.tapOpenButton();
        d.frame();
        EXPECT_TRUE(d.obj(locked).getComponent<engine::Animation>()->isPlaying("InnerdoorLocked"));
        d.run(1.5);
        EXPECT_EQ(d.tag(locked), "innerdoorLocked");
        // She may have left it open on her rounds; either way it works.
        const char* laundry = "House/Bedroom1/DoorLaundry";
        // A press toggles the door, so one left open is closed first; the next press must then end
        // in the open state.
        if (d.tag(laundry) == "innerdoorOpen") {
            EXPECT_EQ(d.press(laundry, 1.2), "innerdoorClosed");
        }
        EXPECT_EQ(d.press(laundry, 1.2), "innerdoorOpen");
        if (day == 2) {
            // At heading 90 he walks towards +x from 8.2 and must not reach 9.5; the next walk, at
            // heading 0, must take him past z = 10.5.
            EXPECT_LT(d.walk({8.2f, 1.39f, 3.75f}, 90, 2).x, 9.5f) << "the locked door holds him";
            EXPECT_GT(d.walk({7.5f, 1.39f, 8.3f}, 0, 2).z, 10.5f) << "out through the laundry";
        }
    }
}

// Barring the sauna door while she is inside makes the shut door cut the
// navigation mesh: no way leads out until the bar is raised again.
TEST(HouseDoors, TheBarredSaunaDoorBlocksHerWayOutAndRaisingTheBarFreesIt) {
    HouseDoors d;
    auto* nav = d.h.world.system<engine::NavMeshSystem>();
    // The trigger's position is 1.5 above the sauna floor, and paths are measured between points
    // on the floor.
    const Vec3 inside = d.obj("House/Sauna/BastuTrigger").position() - Vec3{0, 1.5f, 0};
    const Vec3 corridor = d.obj("Nav11").position();
    // A way exists before the bar comes down, so its loss further on is the bar's doing.
    ASSERT_TRUE(nav->pathLength(inside, corridor).has_value());
    // With her component off she stays where she is put, so she is still inside when the bar
    // falls. Her object must be active for the volume to count her.
    d.e->setEnabled(false);
    d.obj("VexmorParent").setActive(true);
    d.obj("VexmorParent").setPosition(inside);
    d.run(0.3);
    ASSERT_TRUE(d.e->vexmorInBastu) << "she is in the sauna";
    EXPECT_EQ(d.press("House/Sauna/BastuBom", 1.2), "bastubomNere");
    EXPECT_EQ(d.tag("House/Sauna/BastuDoor"), "bastudoorLocked");
    // An empty result means there is no path at all, not a long one.
    EXPECT_FALSE(nav->pathLength(inside, corridor).has_value()) << "the barred door cuts the way";
    EXPECT_EQ(d.press("House/Sauna/BastuBom", 1.2), "bastubomUppe");
    EXPECT_EQ(d.tag("House/Sauna/BastuDoor"), "innerdoorClosed");
    EXPECT_TRUE(nav->pathLength(inside, corridor).has_value());
}

// Barred in without the steam, she forces the door once it gives way and
// breaks the bar on her way out: the door is no longer sealed.
TEST(HouseDoors, BarredInWithoutSteamSheForcesTheDoorAndBreaksTheBarOnHerWayOut) {
    HouseDoors d;
    const char* bar = "House/Sauna/BastuBom";
    const Vec3 inside = d.obj("House/Sauna/BastuTrigger").position() - Vec3{0, 1.5f, 0};
    d.e->setEnabled(false);
    d.obj("VexmorParent").setActive(true);
    d.obj("VexmorParent").setPosition(inside);
    d.run(0.3);
    ASSERT_TRUE(d.e->vexmorInBastu);
    ASSERT_EQ(d.press(bar, 1.2), "bastubomNere");
    ASSERT_TRUE(d.e->bastuBomNere);
    // Moves him well away so that she has a door to force and not a player to chase at the sauna.
    d.obj("Player").setPosition({5.7f, kCentreAboveFloor + 0.01f, 6.9f});  // off to the first bedroom
    // Switched on only after the bar is down, so her time behind the door starts with it already
    // barred.
    d.e->setEnabled(true);

    double waited = 0;
    // Looks every half second, so the measured wait is exact only to 0.5 s, and gives up after 60.
    while (d.h.world.findAny(bar)->tag == "bastubomNere" && waited < 60) {
        d.run(0.5);
        waited += 0.5;
    }
    EXPECT_GT(waited, 20) << "the barred door holds her for its 20 s first";
    ASSERT_LT(waited, 60) << "she never got out";
    EXPECT_EQ(d.tag(bar), "Untagged");
    // No longer kinematic, the bar is left to physics.
    EXPECT_FALSE(d.obj(bar).getComponent<engine::Rigidbody>()->isKinematic) << "it falls";
    EXPECT_FALSE(d.e->bastuBomNere);
    EXPECT_NE(d.tag("House/Sauna/BastuDoor"), "bastudoorLocked");
    d.run(3);
    EXPECT_FALSE(d.e->vexmorInBastu) << "out, the sauna no longer counts her";
    // With the 3 s above this makes 11 s since the break was seen, past the 10 after which the bar
    // is removed.
    d.run(8);
    EXPECT_EQ(d.h.world.findAny(bar), nullptr) << "gone 10 s after it broke";
}

// Sent into the barred, empty sauna from the corridor, she gets no further
// than the door: she does not pass through it, and the bar holds.
TEST(HouseDoors, TheBarredSaunaDoorKeepsHerOutAndItsBarWhole) {
    HouseDoors d;
    const char* bar = "House/Sauna/BastuBom";
    // The bar is lowered while she is still switched off, so the sauna is certainly empty.
    ASSERT_EQ(d.press(bar, 1.2), "bastubomNere");
    d.obj("Player").setPosition({5.7f, kCentreAboveFloor + 0.01f, 6.9f});
    // She is placed and given her target with her component off, so that she does not set out
    // before both are ready.
    d.e->setEnabled(false);
    d.obj("VexmorParent").setActive(true);
    d.obj("VexmorParent").setPosition({12.75f, -4.5f, 7.8f});
    engine::Object& middle = *d.h.world.createObject("SaunaMiddle");  // where she is sent, on the floor
    middle.setPosition(d.obj("House/Sauna/BastuTrigger").position() - Vec3{0, 1.5f, 0});
    d.e->target = middle.ref();
    d.e->setEnabled(true);
    // Starts far above any real distance, so the first frame's value replaces it.
    float nearest = 99;
    for (int i = 0; i < 20 * 60; ++i) {
        d.frame();
        EXPECT_FALSE(d.e->vexmorInBastu) << "frame " << i;
        // Stops at the first failure, which would otherwise be reported again for every remaining
        // frame.
        if (d.e->vexmorInBastu) break;
        // Distance to the door along z, with the door taken at 10.5: she starts at 10.5 - 7.8 =
        // 2.7. Keeping the smallest value makes the checks below hold for the whole run, not just
        // its last frame.
        nearest = std::min(nearest, 10.5f - d.obj("VexmorParent").position().z);
    }
    EXPECT_LT(nearest, 1.5f) << "she came up to the door";
    EXPECT_GT(nearest, 0.5f) << "and stayed in the corridor";
    EXPECT_EQ(d.tag(bar), "bastubomNere");
    EXPECT_TRUE(d.e->bastuBomNere);
    EXPECT_EQ(d.tag("House/Sauna/BastuDoor"), "bastudoorLocked");
}
