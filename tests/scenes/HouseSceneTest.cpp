// Checks of the house scene's layout: names, tags, templates, routes for the
// enemy and for the player. They load the real scenes from scenes/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/Footsteps.h"
#include "tests/game/GameFixture.h"

using engine::Vec3;

namespace {

// Looks at every object in the world's list without asking whether it is active, so a tag on a
// switched-off object counts too.
bool anyTagged(engine::World& world, const std::string& tag) {
    return std::any_of(world.objects().begin(), world.objects().end(), [&](auto& o) { return o->tag == tag; });
}

std::string waypoint(int i) {
    return "Nav" + std::to_string(i);
}

struct LoadedHouse : House {
    // The base is built with settings kept in memory, and the scene is loaded at once, so each
    // test starts from its own fresh house.
    LoadedHouse() : House(engine::SettingsStore::inMemory()) { load(); }
    engine::NavMeshSystem& nav() { return *world.system<engine::NavMeshSystem>(); }
    engine::Object& object(const std::string& nameOrPath) {
        engine::Object* o = world.findAny(nameOrPath);
        // Throwing makes a misspelt name fail the test with that name in the message, where a null
        // pointer would crash on the dereference below.
        if (!o) throw std::runtime_error("no object " + nameOrPath);
        return *o;
    }
};

}  // namespace

// Each name must occur exactly once. A second object of the same name is as bad as none, because a
// lookup by name could then return the wrong one.
TEST(HouseScene, EveryObjectTheGameFindsByNameIsThereOnce) {
    LoadedHouse h;
    std::vector<std::string> unique = {"Player",
                                       "Main Camera",
                                       "PlayerInBed",
                                       "GameController",
                                       "VexmorParent",
                                       "VexmorEyes",
                                       "VexmorBody",
                                       "SoundEffects",
                                       "ObjectResetPoint",
                                       "JoystickParent",
                                       "CrouchButtonParent",
                                       "PlayerHukarSigButton",
                                       "AllBedButtons",
                                       "CameraShakeAnim",
                                       "BedCam1",
                                       "BedCam2",
                                       "BedCam3",
                                       "prisonDoor",
                                       "Sprint1",
                                       "Sprint2",
                                       "Sparkle1",
                                       "Sparkle2",
                                       "Kameralampa",
                                       "StairColliderC",
                                       "PlankaVind",
                                       "PlankaVind2",
                                       "PlankaVind3",
                                       "Teddy",
                                       "TeddyPos",
                                       "PlacementGroups",
                                       "ExitDoor",
                                       "CellarDoor",
                                       "AtticDoor",
                                       "BastuDoor",
                                       "SlidingDoor",
                                       "Tryckplatta",
                                       "JumpWindow",
                                       "GaragePortCollider",
                                       "Car",
                                       "fan",
                                       "KabelVind",
                                       "LoosePlank",
                                       "TunnelLock",
                                       "Giljotin",
                                       "Vagga",
                                       "Brunn",
                                       "PlayerStartPos",
                                       "VexmorStartPos",
                                       "VexmorEndPos"};
    for (int i = 1; i <= 16; ++i) unique.push_back(waypoint(i));
    for (int i = 1; i <= 4; ++i) unique.push_back("VexmorStartPos" + std::to_string(i));
    // The furniture the tidy-up puts back, found by name.
    for (const char* piece :
         {"LitetBordVR",    "LampaVR",         "TavlaVR",     "RumBVTavla",   "RumBVLampa",  "LjusstakeHall",
          "LjusstakeHall2", "LjusstakeCellar", "LitenTavla1", "LitenTavla2",  "LitenTavla3", "TavlaSR1",
          "ChairSR1",       "Galge",           "LampaSR2",    "LitetBordSR3", "TavlaSR3",    "TavlaKitchen",
          "Tallrik1",       "Tallrik2",        "Tallrik3",    "GallerDoor",   "WoodenBox",   "Pedistal",
          "ManikinDoll",    "MetalCanOuthouse"})
        unique.push_back(piece);
    // EXPECT keeps the loop going, so a single run reports every name that is absent or doubled.
    for (const std::string& name : unique) EXPECT_EQ(h.world.findAllNamed(name).size(), 1u) << name;
    EXPECT_TRUE(h.world.findAllNamed("PlayerSpawn").empty()) << "it would move the player away from the bed";
    EXPECT_GE(h.world.findAllNamed("Golv").size(), 2u);
    // These names may repeat. The two drawer names are counted together, so only their sum has to
    // reach 12.
    EXPECT_GE(h.world.findAllNamed("Loda").size() + h.world.findAllNamed("ByroLoda").size(), 12u);
}

// A tag is compared as text, so a spelling that differs between scene and game gives no error,
// only a comparison that does not match. One object per tag is enough to pass here.
TEST(HouseScene, TheTagsTheGameComparesAreUsed) {
    LoadedHouse h;
    for (const char* tag : {"golv",
                            "grus",
                            "resetfloor",
                            "Player",
                            "vexmor",
                            "innerdoorClosed",
                            "exitdoor",
                            "bluekabel",
                            "bluekabelcellar",
                            "planka",
                            "hanglock",
                            "dpadlock",
                            "batteryholder",
                            "spak",
                            "lockmotor",
                            "window",
                            "garageport",
                            "microdoor",
                            "kylClosed",
                            "kitchenDoor1Closed",
                            "kitchenDoor2Closed",
                            "loda1Closed",
                            "loda2Closed",
                            "garde1Closed",
                            "smalldoorClosed",
                            "vitrindoorLclosed",
                            "vitrindoorRclosed",
                            "vitrindoorVRLclosed",
                            "vitrindoorVRRclosed",
                            "bakluckaLocked",
                            "motorhuvClosed",
                            "handskfack",
                            "brokencardoor",
                            "safedoor",
                            "vapenskopdoor",
                            "phpadlock",
                            "camera",
                            "screw1",
                            "screw2",
                            "screwout1",
                            "screwout4",
                            "bluekabelvind",
                            "fanhurt",
                            "plankavind",
                            "giljocutarea",
                            "giljotinspak",
                            "giljotinklinga",
                            "stortkugg",
                            "brunn",
                            "brunnsvev",
                            "stoprope",
                            "tavelbitar",
                            "platta",
                            "bastubomUppe",
                            "bastuspakOff",
                            "noiseobject",
                            "teddy",
                            "avbitare",
                            "hammer",
                            "screwdriver",
                            "carkey",
                            "weaponkey",
                            "hanglockkey",
                            "exitkey",
                            "safekey",
                            "playhousekey",
                            "melon",
                            "kugg1",
                            "kugg2",
                            "arrow",
                            "armborst",
                            "ammo",
                            "brunnsvevpickup",
                            "shotgunp1",
                            "shotgunp2",
                            "shotgunp3",
                            "battery",
                            "dpadlockCode",
                            "tb1",
                            "tb2",
                            "tb3",
                            "tb4",
                            "message"})
        EXPECT_TRUE(anyTagged(h.world, tag)) << tag;
    // The player's own colliders are on layer 8, the see-through things on layer 10.
    EXPECT_EQ(h.object("Player").layer, 8);
    EXPECT_EQ(h.object("VexmorParent").layer, 10);
    EXPECT_EQ(h.object("JumpWindow").layer, 10);
    EXPECT_EQ(h.object("PrisonGaller").layer, 10);
}

TEST(HouseScene, TheTemplatesCopiedAtRunTimeExist) {
    LoadedHouse h;
    for (const char* name : {"TempNavObjects",
                             "Teddy",
                             "VexmorRagdoll",
                             "VexmorForceRagdoll",
                             "BearTrap",
                             "Arrow",
                             "FlyingArrow",
                             "VexmorHearSound",
                             "Avbitare",
                             "Hammare",
                             "Vas",
                             "Vas2",
                             "SafeKey",
                             "ExitKey",
                             "HanglockKey",
                             "PadlockCode",
                             "Armborst",
                             "WeaponKey",
                             "Screwdriver",
                             "Planka",
                             "Battery",
                             "Tb1",
                             "Tb2",
                             "Tb3",
                             "Tb4",
                             "PlayhouseKey",
                             "Melon",
                             "Kugg1",
                             "Kugg2",
                             "Message",
                             "Brunnsvev",
                             "OldShotgun",
                             "GunDel1",
                             "GunDel2",
                             "GunDel3",
                             "CarKey",
                             "LitetBordVR",
                             "TavlaSR1",
                             "Tallrik3",
                             "ManikinDoll",
                             "MetalCanOuthouse"}) {
        // Stops at the first absent template, so that no copy is attempted from one that does not
        // exist.
        ASSERT_TRUE(h.world.hasTemplate(name)) << name;
        // Height 40 is far above the attic floor at 9, which keeps the copies clear of the house.
        // They stay in the world until the test ends.
        engine::Object* copy = h.world.instantiate(engine::TemplateRef{name}, {0, 40, 0}, {});
        ASSERT_NE(copy, nullptr) << name;
        // The suffix means that a copy of "Teddy" is called "Teddy(Clone)" and does not match an
        // exact search for "Teddy".
        EXPECT_EQ(copy->name, std::string(name) + "(Clone)");
    }
}

// Uses activeSelf, which reads the object's own switch, so a parent that is off cannot hide a
// child left on by mistake.
TEST(HouseScene, TheFirstMorningStartsInBedWithThePlacementGroupsOff) {
    LoadedHouse h;
    EXPECT_TRUE(h.object("PlayerInBed").activeSelf());
    EXPECT_FALSE(h.object("Player").activeSelf());
    for (engine::Object* group : h.object("PlacementGroups").children())
        EXPECT_FALSE(group->activeSelf()) << group->name;
    for (const char* off : {"House/KnarrandeGolv", "House/KnarrandeGolvExtreme", "House/Tavla", "House/TavelBitPlace1",
                            "House/Bedroom1/BloodOnBed", "House/Hall/ExtraLock", "House/Hall/ExtraLockHard",
                            "House/Hall/ExtraLockExtreme"})
        EXPECT_FALSE(h.object(off).activeSelf()) << off;
    EXPECT_EQ(h.object("House/Bedroom1/DoorRoom1").tag, "innerdoorClosed");
    EXPECT_EQ(h.object("House/Bedroom1/DoorRoom2").tag, "innerdoorClosed");
}

TEST(HouseScene, TheEnemyFigureHasItsClips) {
    LoadedHouse h;
    auto* animation = h.object("VexmorParent/VexmorBody").getComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    for (const char* clip : {"idle", "Walk", "Look", "arrowHit", "lookBed", "Hit"}) {
        // Two separate needs: the component must list the clip's name, and the world must hold a
        // clip under that name. With only one of them the figure would have a name without a
        // motion, or a motion it does not list.
        EXPECT_NE(std::find(animation->clips.begin(), animation->clips.end(), clip), animation->clips.end()) << clip;
        EXPECT_NE(h.world.clip(clip), nullptr) << clip;
    }
}

TEST(HouseScene, EveryDoorCarriesAnObstacleThatDoesNotCarveYet) {
    LoadedHouse h;
    int doors = 0;
    for (engine::Object* door : h.world.findAllWithTag("innerdoorClosed")) {
        ++doors;
        auto* obstacle = door->getComponent<engine::NavMeshObstacle>();
        // An ASSERT, because the next line dereferences the obstacle. The checks after it can go
        // on to the next door.
        ASSERT_NE(obstacle, nullptr) << door->path();
        // While carving is off a closed door leaves the navigation mesh whole, so routes may lead
        // through it. The bedroom test further down switches carving on to cut them.
        EXPECT_FALSE(obstacle->carving) << door->path();
        EXPECT_NE(door->getComponent<engine::BoxCollider>(), nullptr) << door->path();
        EXPECT_NE(door->getComponent<engine::Animation>(), nullptr) << door->path();
    }
    // Guards against a loop that passes because it found few doors or none.
    EXPECT_GE(doors, 15);
}

TEST(HouseScene, TheWaypointsLieOnTheMeshAndReachEachOther) {
    LoadedHouse h;
    ASSERT_TRUE(h.nav().hasMesh());
    std::set<int> floors;
    for (int i = 1; i <= 16; ++i) {
        Vec3 p = h.object(waypoint(i)).position();
        EXPECT_TRUE(h.nav().isOnMesh(p, 0.3f)) << waypoint(i);
        // lround rounds halves away from zero, so -4.5 becomes -5 and 4.5 becomes 5, which are the
        // numbers in the expected set. A waypoint moved to another height would add a new one.
        floors.insert(static_cast<int>(std::lround(p.y)));  // -4.5, 0, 4.5, 9
        // Starting at i + 1 tries each pair once and in one direction, 16 * 15 / 2 = 120 paths in
        // all.
        for (int j = i + 1; j <= 16; ++j)
            EXPECT_TRUE(h.nav().pathLength(p, h.object(waypoint(j)).position()).has_value())
                << waypoint(i) << " to " << waypoint(j);
    }
    EXPECT_EQ(floors, (std::set<int>{-5, 0, 5, 9})) << "cellar, ground floor, upper floor and attic (rounded)";
}

// Cuts the mesh at two doors and expects routes to remain, then cuts a third and expects none. The
// second half gives the first its worth: if carving did nothing, the routes would be found anyway.
TEST(HouseScene, TheDoorsThatLockAreNotTheOnlyWayOutOfTheFirstBedroom) {
    LoadedHouse h;
    for (const char* door : {"House/Bedroom1/DoorRoom1", "House/Bedroom1/DoorRoom2"})
        h.object(door).getComponent<engine::NavMeshObstacle>()->carving = true;
    h.world.run(0.6);  // a door's cut follows once it has stood still half a second
    // Nav3 stands for the inside of the bedroom, so it has to stay in that room for this test to
    // mean anything.
    Vec3 bed = h.object("Nav3").position();
    for (const char* beyond : {"Nav1", "Nav6", "Nav16"})
        EXPECT_TRUE(h.nav().pathLength(bed, h.object(beyond).position()).has_value()) << beyond;
    // With the third door shut as well the room is closed.
    h.object("House/Bedroom1/DoorLaundry").getComponent<engine::NavMeshObstacle>()->carving = true;
    h.world.run(0.6);
    EXPECT_FALSE(h.nav().pathLength(bed, h.object("Nav1").position()).has_value());
}

TEST(HouseScene, FurnitureAndItemsRestWhereTheyArePlaced) {
    LoadedHouse h;
    // All placement groups go on together, as do the three picture-piece sets and the exit door
    // items, so pieces that would push each other apart show up in one run.
    for (engine::Object* group : h.object("PlacementGroups").children()) group->setActive(true);
    for (const char* set : {"House/TavelBitPlace1", "House/TavelBitPlace2", "House/TavelBitPlace3"})
        h.object(set).setActive(true);
    for (engine::Object* item : h.object("House/ExitDoorItems").children()) item->setActive(true);
    // Start positions are read after one frame with everything switched on, and drift is measured
    // from there.
    h.world.frame(engine::World::kHeadlessFrame);
    std::vector<std::pair<engine::Object*, Vec3>> bodies;
    for (auto& o : h.world.objects()) {
        auto* body = o->getComponent<engine::Rigidbody>();
        // Kinematic bodies are not moved by forces, and inactive ones take no part, so neither
        // would tell anything about resting.
        if (body && o->active() && !body->isKinematic) bodies.push_back({o.get(), o->position()});
    }
    // Keeps the test from passing with an almost empty list.
    ASSERT_GT(bodies.size(), 40u);
    h.world.run(3);
    for (auto& [o, start] : bodies) {
        Vec3 d = o->position() - start;
        // The limit is on the whole distance, not on each axis: 0.06 sideways with a drop of 0.09
        // makes 0.108 and fails.
        EXPECT_LT(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0.1f) << o->path();
    }
}

namespace {
// The house after the first morning, the player walking by the stick.
struct Walk : LoadedHouse {
    // She is away, so nothing stops him on his walks.
    Walk() {
        // At load Player is switched off and PlayerInBed is on. These 20 seconds let the morning
        // play out, so that there is a walking player to steer before the enemy is taken away.
        world.run(20);
        object("VexmorParent").setActive(false);
    }
    engine::Object& player() { return object("Player"); }
    // Sets the player down at `from` without walking there, so each call is independent of the one
    // before. The yaw is in degrees: 0 faces +z, 90 faces +x and 180 faces -z.
    void go(Vec3 from, float yaw, float seconds) {
        player().setPosition(from);
        player().setEulerAngles({0, yaw, 0});
        walk(seconds);
    }
    // The stick is held fully forward, then let go for another 0.3 seconds so the body comes to
    // rest before a test reads its position. Leaving the axis at 1 would keep him walking in later
    // steps.
    void walk(float seconds) {
        rt.input().setAxis("Vertical", 1);
        world.run(seconds);
        rt.input().setAxis("Vertical", 0);
        world.run(0.3);
    }
    // Turns the door straight to its open angle without going through the game's own door
    // handling, so its tag stays as it was.
    void open(const std::string& door) { object(door).setEulerAngles({0, -90, 0}); }
};
}  // namespace

TEST(HouseScene, ThePlayerWalksFromTheFirstBedroomToTheExitDoor) {
    Walk w;
    // Puts the box at a known spot clear of this route, which runs along z 3.83 and then towards
    // -z at an x beyond 12.
    w.object("LooseBox").setPosition({7.5f, 0.45f, 8.25f});
    w.open("House/Bedroom1/DoorRoom1");
    w.go({3.75f, kStand, 3.83f}, 90, 2.2f);  // out through DoorRoom1 into the hall
    // From x 3.75 this means at least 8.25 m covered, through the doorway and into the hall.
    EXPECT_GT(w.player().position().x, 12);
    // Only the heading changes here. The second leg starts where the first one stopped, so a
    // shorter first walk would send him down the wrong line.
    w.player().setEulerAngles({0, 180, 0});
    w.walk(1.5f);
    Vec3 p = w.player().position();
    EXPECT_LT(p.z, 0) << "at the locks of the exit door";
    // The height check rules out a player who got this far by falling through the floor or
    // climbing onto something.
    EXPECT_NEAR(p.y, kCentre, 0.05);
}

TEST(HouseScene, ThePlayerWalksFromTheFirstBedroomToTheBackyard) {
    Walk w;
    // This route runs along x 7.5 and crosses z 8.25, just where the previous test puts the box,
    // so here it goes to x 3.
    w.object("LooseBox").setPosition({3, 0.45f, 8.25f});
    w.open("House/Bedroom1/DoorLaundry");
    w.open("House/Laundry/BackDoor");
    // Both doors opened above lie on this one straight walk. From z 1.5 to beyond 18 is more than
    // 16.5 m, so a player held up at either door ends short.
    w.go({7.5f, kStand, 1.5f}, 0, 4.8f);
    EXPECT_GT(w.player().position().z, 18);
    EXPECT_TRUE(w.component<Footsteps>("Player/CameraShakeAnim/Main Camera").walkGrus) << "on the gravel";
}

// Each flight has its own starting point, so one that fails does not spoil the next. Floors are
// 4.5 m apart, and each final height is a floor's height plus kCentre.
TEST(HouseScene, EveryFlightOfStairsCanBeWalked) {
    Walk w;
    w.go({14.7f, kStand, 1.95f}, 0, 3.3f);  // the hall stairs up to the landing
    EXPECT_NEAR(w.player().position().y, 4.5f + kCentre, 0.1);
    w.go({12.23f, 4.5f + kStand, 15.45f}, 180, 2.4f);  // the attic stairs
    EXPECT_NEAR(w.player().position().y, 9 + kCentre, 0.1);
    w.go({25.8f, kStand, -0.38f}, 0, 2.25f);  // the cellar stairs down
    EXPECT_NEAR(w.player().position().y, -4.5f + kCentre, 0.1);
    // Together with the height this shows that he went down along the stairs: from z -0.38, a
    // straight drop would not bring him past 6.75.
    EXPECT_GT(w.player().position().z, 6.75f);
}

TEST(HouseScene, TheMenuScenesHaveTheirPlaceholders) {
    // A plain House, not a LoadedHouse, because the menu scenes are loaded here directly and the
    // house scene is not wanted.
    House h(engine::SettingsStore::inMemory());
    h.world.loadSceneNow("1Menu");
    for (const char* name : {"LoadingScreen", "allButtons", "background", "Optionbackground", "OptionsMenu",
                             "MenuButtons", "difficultyMenu", "Menu", "HelpMenu", "GDPRmenu"})
        EXPECT_EQ(h.world.findAllNamed(name).size(), 1u) << name;
    EXPECT_NE(h.world.findComponent<engine::Camera>(), nullptr);
    // Loading the second scene must clear away the first: both hold an object named "background",
    // and it is again expected exactly once.
    h.world.loadSceneNow("EndScene");
    for (const char* name : {"Cam1", "Cam2", "BlackScreen", "background", "Vexmor1", "Vexmor2", "QuennithTexture"})
        EXPECT_EQ(h.world.findAllNamed(name).size(), 1u) << name;
}

// Walks the player through each inner doorway in both directions, with every object that carries a
// NavMeshObstacle switched off so that only posts, lintels and sills can stop him.
TEST(HouseScene, TheStandingBodyPassesEveryDoorway) {
    Walk w;
    // The doorways themselves, without their doors.
    for (auto& o : w.world.objects())
        if (o->getComponent<engine::NavMeshObstacle>()) o->setActive(false);
    // Gathered first: walking past one-off triggers removes them from the world.
    std::vector<engine::Object*> doorways;
    for (auto& o : w.world.objects()) {
        // A doorway is recognised by its children PostL and Lintel, and then by "DoorWall" in its
        // name. A new one built with other names would be passed over without a failure.
        if (!o->active() || !o->findChild("PostL") || !o->findChild("Lintel")) continue;
        // The exit door leads out of the level; it opens only for the escape.
        if (o->name.find("DoorWall") == std::string::npos || o->name == "ExitDoorWall") continue;
        doorways.push_back(o.get());
    }
    for (engine::Object* o : doorways) {
        // Both directions are tried because a ledge or post may catch the body from one side only.
        for (float side : {1.0f, -1.0f}) {
            SCOPED_TRACE(o->path() + (side > 0 ? " forwards" : " backwards"));
            Vec3 through = o->forward() * side, door = o->position();
            Vec3 from = door - through * 1.5f;
            // He starts 1.5 m before the doorway at its own floor height, so the same code serves
            // all floors. atan2 takes x first because yaw is measured from +z, and the factor
            // turns radians into degrees: a direction of (1, 0, 0) gives 90.
            w.go({from.x, door.y + kStand, from.z}, std::atan2(through.x, through.z) * 57.29578f, 0.6f);
            Vec3 p = w.player().position();
            // Past the wall by more than the body's radius.
            EXPECT_GT(dot(p - door, through), 0.7f) << "through the doorway";
            EXPECT_NEAR(p.y, door.y + kCentre, 0.1f);
        }
    }
    // Catches a change of names or children that leaves the loop above with too few doorways to
    // try.
    EXPECT_GE(doorways.size(), 14u);
}
