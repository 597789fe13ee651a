// The machines, scares and weapons in the real house, once the first
// morning has handed the player over.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "game/days/startNewDay.h"
#include "game/frame/ByTypeName.h"
#include "game/items/pickUp.h"
#include "game/player/CameraFollowExample.h"
#include "game/world/SlidingTiles.h"
#include "game/world/Well.h"
#include "game/world/giljotinTrigger.h"
#include "tests/game/AfterFirstMorning.h"
#include "tests/game/Walk.h"

using engine::Vec3;

namespace {
struct HouseMorning : AfterFirstMorning {
    engine::World& w = h.world;

    engine::Object& object(const std::string& name) {
        engine::Object* o = w.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    engine::Object& player() { return object("Player"); }
    /// The player standing at a point of a floor, facing along yaw (degrees).
    void standAt(float x, float floorY, float z, float yaw = 0, float pitch = 0) {
        player().setPosition({x, floorY + kStand, z});
        player().setEulerAngles({0, yaw, 0});
        h.component<CameraFollowExample>("Player").rotationx = pitch;
        w.run(0.3);
    }
    void herAway() { object("VexmorParent").setActive(false); }
    int played(const std::string& clip) {
        int n = 0;
        for (auto& s : h.rt.nullAudio()->played) n += s.clip == clip;
        return n;
    }
    void tap(const char* picture) {
        engine::Input& in = h.rt.input();
        const auto r =
            object(picture).getComponent<engine::ScreenPicture>()->screenRect(in.screenWidth, in.screenHeight);
        in.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        w.frame(engine::World::kHeadlessFrame);
        in.feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        w.frame(engine::World::kHeadlessFrame);
    }
    bool kinematic(const char* name) { return object(name).getComponent<engine::Rigidbody>()->isKinematic; }
};
}  // namespace

TEST(HouseScares, EachFiresOnceWhereItStands) {
    HouseMorning t;
    t.herAway();
    // The mannequin in the cellar room turns and makes its sound once.
    const Vec3 facing = t.object("House/CellarRoom/ManikinDoll").forward();
    t.standAt(21.5f, -4.5f, 4.5f);
    t.w.run(2);
    EXPECT_EQ(t.played("creak3"), 1);
    EXPECT_LT(dot(t.object("House/CellarRoom/ManikinDoll").forward(), facing), 0.99f);
    // The bats in the attic, for 2 s.
    t.standAt(15, 9, 12);
    EXPECT_TRUE(t.object("House/Attic/Bats/BatSwarm").activeSelf());
    EXPECT_FALSE(t.w.find("BatsTrigger"));
    t.w.run(2);
    EXPECT_FALSE(t.object("House/Attic/Bats/BatSwarm").activeSelf());
    // The loose can on the crate in the tunnel room.
    t.standAt(24.3f, -4.5f, 11.7f);
    EXPECT_FALSE(t.kinematic("LooseCan"));
    // The car's bumper drops.
    engine::Object& bumper = t.object("CarBumper");
    const Vec3 at = bumper.transformPoint({0, 0.75f, -0.9f});
    t.standAt(at.x, 0, at.z);
    EXPECT_FALSE(bumper.getComponent<engine::Rigidbody>()->isKinematic);
    // The message at the front of the yard, for 3 s.
    t.standAt(7.5f, 0, 18.6f);
    EXPECT_TRUE(t.object("NeedToGetOutSign").activeSelf());
    t.w.run(3.2);
    EXPECT_FALSE(t.object("NeedToGetOutSign").activeSelf());
    // The tunnel gate swings aside.
    t.standAt(26.25f, -4.5f, 18.5f, 180);
    EXPECT_TRUE(t.object("TunnelLock").getComponent<engine::Animation>()->isPlaying("TunnelLock"));

    // Second visits do nothing.
    t.standAt(7.5f, 0, 18.6f);
    EXPECT_FALSE(t.object("NeedToGetOutSign").activeSelf());
    t.standAt(15, 9, 12);
    EXPECT_FALSE(t.object("House/Attic/Bats/BatSwarm").activeSelf());
    t.standAt(21.5f, -4.5f, 4.5f);
    EXPECT_EQ(t.played("creak3"), 1);
}

TEST(HouseMechanisms, TheTilesSlideToTheirSolutionAndUncoverTheShotgunPart) {
    HouseMorning t;
    t.herAway();
    auto tile = [&](const char* name) -> plattaflyttas& {
        return *t.object(std::string("House/SecretRoom/TileTable/Board/") + name).getComponent<plattaflyttas>();
    };
    auto* physics = engine::PhysicsWorld::of(t.w);
    const Vec3 centre = t.object("House/SecretRoom/TileTable/Board").position();
    auto seenFromAbove = [&] { return physics->raycast(centre + Vec3{0, 2, 0}, {0, -1, 0}, 3)->object->tag; };
    EXPECT_EQ(seenFromAbove(), "platta");
    tile("Platta5").MovePlatta();  // boxed in: nothing happens
    EXPECT_EQ(tile("Platta5").object().localPosition, (Vec3{0, 0, 0}));
    tile("Platta8").MovePlatta();  // into the free corner
    t.w.run(0.2);
    tile("Platta5").MovePlatta();  // into the cell it left
    t.w.run(0.2);
    EXPECT_EQ(tile("Platta8").object().localPosition, (Vec3{0.5f, 0, 0.5f}));
    EXPECT_EQ(tile("Platta5").object().localPosition, (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(seenFromAbove(), "shotgunp2");
}

TEST(HouseMechanisms, TheGuillotineCutsTheMelonAndItsLeverCanBeUsedAgain) {
    HouseMorning t;
    auto& g = *t.object("House/Storage/Giljotin/GiljotinTrigger").getComponent<giljotinTrigger>();
    t.object("House/Storage/Giljotin/MelonInPlace").setActive(true);  // as laying the melon does
    g.meloninPlace = true;
    auto& clips = *t.object("House/Storage/Giljotin").getComponent<engine::Animation>();
    engine::Object& lever = t.object("House/Storage/Giljotin/GiljotinSpak");
    clips.play("giljotinOn");
    t.w.run(0.6);
    EXPECT_TRUE(t.object("House/Storage/Giljotin/DeladMelon").activeSelf());
    EXPECT_TRUE(t.object("House/Storage/Giljotin/KeyShow").activeSelf());
    EXPECT_FALSE(t.object("House/Storage/Giljotin/MelonInPlace").activeSelf());
    EXPECT_TRUE(t.e->vexmorHearObject);
    EXPECT_EQ(lever.tag, "Untagged");
    t.w.run(2);
    EXPECT_EQ(lever.tag, "giljotinspak");
    t.e->vexmorHearObject = false;
    clips.play("giljotinOn");  // the lever pulled again, as the door action does
    t.w.run(0.6);
    EXPECT_TRUE(t.e->vexmorHearObject) << "a second cut, heard again";
    EXPECT_EQ(lever.tag, "Untagged");
}

TEST(HouseMechanisms, TheHandsLayTheMelonInTheGuillotineAndFitTheHandleOnTheWell) {
    struct Case {
        items::Item item;
        const char* hand;
        const char* target;  // what the take button is pressed at
        Vec3 stand;          // on its floor
        const char* placed;  // the item laid in the machine
        const char* machine;
        const char* type;
        const char* flag;
    };
    const Case cases[] = {
        {items::Melon,
         "melon",
         "House/Storage/Giljotin/GiljoCutArea",
         {12.6f, -4.5f, 2.4f},
         "House/Storage/Giljotin/MelonInPlace",
         "House/Storage/Giljotin/GiljotinTrigger",
         "giljotinTrigger",
         "meloninPlace"},
        {items::Brunnsvev,
         "brunnsvev",
         "Backyard/Well/Brunn",
         {26.25f, 0, 26},
         "Backyard/Well/BrunnsvevInPlace",
         "Backyard/Well",
         "playerVevar",
         "vevInPlace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HouseMorning t;
        t.herAway();
        pickUp& hands = t.h.component<pickUp>("Player");
        hands.item(c.item).held = true;
        t.object(std::string("Player/Head/Main Camera/Hands/") + c.hand).setActive(true);
        t.standAt(c.stand.x, c.stand.y, c.stand.z);
        const Vec3 to = t.object(c.target).position() - t.object("Player/Head/Main Camera").position();
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        t.standAt(c.stand.x, c.stand.y, c.stand.z, std::atan2(to.x, to.z) * 57.29578f,
                  std::atan2(to.y, flat) * 57.29578f);
        ASSERT_TRUE(t.object("HUD/ActionButtons/PickUpButton").activeSelf());
        t.tap("HUD/ActionButtons/PickUpButton");
        t.w.run(0.1);
        EXPECT_FALSE(hands.item(c.item).held) << "used up";
        EXPECT_TRUE(t.object(c.placed).activeSelf());
        EXPECT_TRUE(byTypeName::flag(&t.object(c.machine), c.type, c.flag)) << "the machine is told";
    }
}

TEST(HouseMechanisms, TheCradleTakesTheTeddyAndTheApparitionAppears) {
    HouseMorning t;
    engine::Object& cradle = t.object("House/Nursery/Vagga/TeddyInVagga");
    engine::Object* teddy = t.w.instantiate({"Teddy"}, cradle.position() + Vec3{0, 2, 0}, {});
    walk(t.w, *teddy, cradle.position());
    EXPECT_TRUE(t.h.component<startNewDay>("GameController").quennithAppeard);
    t.w.run(0.1);
    EXPECT_LT(distance(t.object("VexmorParent").position(), t.object("Markers/VexmorStartPos").position()), 1);
    t.w.run(3.5);
    EXPECT_TRUE(t.object("House/Nursery/Vagga/Quennith").activeSelf());
    EXPECT_FALSE(t.w.find("Teddy(Clone)"));
    EXPECT_EQ(t.w.settings().getInt("teddyInPlace"), 1);
    t.w.run(5);
    EXPECT_GT(t.object("House/Nursery/Vagga/Quennith/QuennithBody").getComponent<engine::Renderer>()->material.color.a,
              0.3f)
        << "it shows";
    t.w.run(17);
    EXPECT_FALSE(t.w.find("Quennith"));
}

TEST(HouseWeapons, TheLoadedCrossbowFiredKnocksHerOutAndSheReturnsAfterTheTimeOfHerDifficulty) {
    HouseMorning t;
    pickUp& hands = t.h.component<pickUp>("Player");
    // The crossbow in the hand with an arrow in it, as taking both leaves it.
    hands.item(items::Armborst).held = true;
    hands.haveArrow = hands.armborstArrowOK = true;
    for (const char* o : {"Player/Head/Main Camera/Hands/armborst", "Player/Head/Main Camera/Hands/ShootArrowRay",
                          "HUD/ActionButtons/ShootButtonHolder/ArrowButton"})
        t.object(o).setActive(true);
    // Her in the hall, him at its south end looking north at her.
    engine::Object& her = t.object("VexmorParent");
    t.e->setEnabled(false);
    her.setPosition({12.75f, 0, 9});
    t.standAt(12.75f, 0, 1.5f, 0);
    t.e->setEnabled(true);
    t.tap("HUD/ActionButtons/ShootButtonHolder/ArrowButton");
    t.w.run(0.5);
    EXPECT_TRUE(t.e->hitByArrow);
    EXPECT_FALSE(hands.armborstArrowOK);
    t.w.run(3);
    EXPECT_EQ(t.w.count("VexmorRagdoll(Clone)"), 1) << "she has fallen";
    EXPECT_FALSE(t.object("VexmorParent/VexmorBody").activeSelf());
    t.w.run(15 + 30 + 1);  // the body lies and fades, then Normal's 30 s
    EXPECT_TRUE(t.object("VexmorParent/VexmorBody").activeSelf()) << "she is back";
    EXPECT_FALSE(t.e->hitByArrow);
}

TEST(HouseWeapons, TheShotgunAssembledAtTheBenchLoadedAndFiredHitsHerAtTwelveUnitsNotFourteen) {
    for (float away : {12.0f, 14.0f}) {
        SCOPED_TRACE(away);
        HouseMorning t;
        pickUp& hands = t.h.component<pickUp>("Player");
        t.e->setEnabled(false);
        auto* agent = t.object("VexmorParent").getComponent<engine::NavMeshAgent>();
        agent->setEnabled(false);  // she stands where she is put
        // The three parts carried to the bench one by one.
        const Vec3 bench = t.object("WorkbenchTrigger").position();
        for (items::Item part : {items::GunDel2, items::GunDel3, items::GunDel1}) {
            hands.item(part).held = true;
            t.standAt(bench.x, 0, bench.z);
            EXPECT_FALSE(hands.item(part).held);
            t.standAt(33, 0, 5);
        }
        EXPECT_TRUE(t.object("House/Garage/Workbench/Shotgun").activeSelf());
        EXPECT_TRUE(t.object("House/Garage/Workbench/MoreAmmo").activeSelf());
        // Taken and loaded.
        hands.item(items::OldShotgun).held = true;
        hands.oldShotgunLoaded = true;
        for (const char* o : {"Player/Head/Main Camera/Hands/oldShotgun", "Player/Head/Main Camera/Hands/ShootRay",
                              "HUD/ActionButtons/ShootGunButtonHolder/ShootButton"})
            t.object(o).setActive(true);
        // Her in the hall, him south of her looking north.
        t.standAt(12.75f, 0, 2, 0);
        t.object("VexmorParent").setPosition({12.75f, 0, 2 + away});
        t.w.run(0.1);
        t.tap("HUD/ActionButtons/ShootGunButtonHolder/ShootButton");
        agent->setEnabled(true);
        t.e->setEnabled(true);
        t.w.run(0.2);
        EXPECT_EQ(t.e->hitByGun || t.w.count("VexmorForceRagdoll(Clone)") > 0, away < 13);
        EXPECT_FALSE(hands.oldShotgunLoaded);
    }
}

TEST(HouseMechanisms, TheWellIsWoundUpByHoldingItsButtonWhileLookingAtIt) {
    HouseMorning t;
    t.herAway();
    // The handle fitted, as the use step leaves it.
    t.object("Backyard/Well/BrunnsvevInPlace").setActive(true);
    auto& winch = t.h.component<playerVevar>("Backyard/Well");
    winch.vevInPlace = true;
    const Vec3 crank = t.object("Backyard/Well/BrunnsvevInPlace").position();
    t.standAt(crank.x + 2.2f, 0, crank.z, -90);  // east of it, facing west
    const Vec3 eye = t.object("Player/Head/Main Camera").position();
    const Vec3 to = crank - eye;
    t.standAt(crank.x + 2.2f, 0, crank.z, -90, std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f);
    ASSERT_TRUE(t.object("HUD/ActionButtons/BrunnsVevButton").activeSelf()) << "the button shows at the crank";
    engine::Input& in = t.h.rt.input();
    const auto r = t.object("HUD/ActionButtons/BrunnsVevButton")
                       .getComponent<engine::ScreenPicture>()
                       ->screenRect(in.screenWidth, in.screenHeight);
    in.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
    t.w.run(0.1);
    in.feedTouch(0, engine::TouchPhase::Stationary, r.x + r.w / 2, r.y + r.h / 2);
    const float y = t.object("Backyard/Well/Rope").position().y;
    t.w.run(2);
    EXPECT_GT(t.object("Backyard/Well/Rope").position().y, y + 0.8f) << "the bucket comes up";
    t.w.run(12);
    EXPECT_TRUE(winch.noMoreVev) << "wound up to the top";
    EXPECT_FALSE(t.object("HUD/ActionButtons/BrunnsVevButton").activeSelf());
}
