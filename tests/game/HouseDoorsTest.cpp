#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Graphic.h"
#include "game/player/CameraFollowExample.h"
#include "game/world/openDoors.h"
#include "tests/game/AfterFirstMorning.h"
#include "tests/game/StandIn.h"

using engine::Vec3;

namespace {
constexpr float kEyeAboveCentre = 0.786f;
constexpr float kCentreAboveFloor = 1.38f;

// The real house after its first morning, with the enemy away: the player
// stands where he can see a door, looks at it and taps the open-door button.
struct HouseDoors : AfterFirstMorning {
    openDoors& doors;
    StandIn& hands;

    HouseDoors()
        : doors(h.component<openDoors>("Player/Head/Main Camera")),
          hands(StandIn::on(obj("Player"), "pickUp", {"playerTaken", "dropObject", "havecarKey"})) {
        // The hands, built elsewhere, carry the car key; here a stand-in does.
        doors.objectsHolder = obj("Player").ref();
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
        std::vector<Vec3> aims{target.position()};
        if (auto* box = target.getComponent<engine::BoxCollider>())
            aims.insert(aims.begin(), target.transformPoint(box->center));
        for (Vec3 aim : aims)
            for (float d : {2.0f, 2.8f, 1.5f})
                for (int k = 0; k < 16; ++k) {
                    float a = static_cast<float>(k) * 3.14159265f / 8;
                    Vec3 spot = aim + Vec3{std::sin(a) * d, 0, std::cos(a) * d};
                    auto floor = physics->raycast(spot + Vec3{0, 1.5f, 0}, {0, -1, 0}, 6, ~(1u << 8));
                    if (!floor) continue;
                    Vec3 centre = floor->point + Vec3{0, kCentreAboveFloor + 0.01f, 0};
                    Vec3 eye = centre + Vec3{0, kEyeAboveCentre, 0};
                    Vec3 to = aim - eye;
                    auto seen = physics->raycast(eye, to, 3.8f, ~(1u << 8));
                    if (!seen || seen->object != &target) continue;
                    obj("Player").setPosition(centre);
                    obj("Player").setEulerAngles({0, std::atan2(to.x, to.z) * 180 / 3.14159265f, 0});
                    float down = std::atan2(-to.y, std::hypot(to.x, to.z)) * 180 / 3.14159265f;
                    h.component<CameraFollowExample>("Player").rotationx = -down;
                    frame();
                    frame();
                    if (button()) return true;
                }
        return false;
    }
    // A finger lands on the open-door button and lifts.
    void tapOpenButton() {
        auto* picture = obj("HUD/ActionButtons/OpenDoorButton").getComponent<engine::Graphic>();
        auto& input = h.rt.input();
        engine::ScreenRect r = picture->screenRect(input.screenWidth, input.screenHeight);
        input.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        frame();
        input.feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        frame();
    }
    // Looks at the object, taps, and waits for it to settle: its tag after.
    std::string press(const std::string& path, double settle) {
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
    d.run(4);
    EXPECT_EQ(d.tag(door), "innerdoorLocked") << "shut by itself four seconds after it opened";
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
    d.hands.flags["havecarKey"] = true;
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaOpen");
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaClosed");
    EXPECT_EQ(d.press(boot, 1.2), "bakluckaOpen") << "once unlocked it stays so";
}

TEST(HouseDoors, TheGaragePortOpensAndTheExitDoorIsNotForThisButton) {
    HouseDoors d;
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
    ASSERT_FALSE(d.button());
    EXPECT_FALSE(d.lookAt("House/Hall/ExitDoor")) << "no button at the exit door";
    EXPECT_EQ(d.tag("House/Hall/ExitDoor"), "exitdoor");
}

TEST(HouseDoors, ThePlayerJumpsOutOfTheWindowAndBackIn) {
    HouseDoors d;
    engine::Object& player = d.obj("Player");
    const Vec3 inside = d.obj("House/LivingRoom/JumpWindowRig/CanJumpOut").position();
    const Vec3 window = d.obj("House/LivingRoom/JumpWindowRig/JumpWindow").transformPoint({1.05f, 0, 0});
    auto standAndLook = [&](Vec3 at) {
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
