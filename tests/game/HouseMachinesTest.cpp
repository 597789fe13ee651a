// The machines, scares and weapons in the real house, once the first
// morning has handed the player over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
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
    using AfterFirstMorning::AfterFirstMorning;
    // Bound after the base has been built, so the inherited constructors need no body of their
    // own. It points into this object's own h.
    engine::World& w = h.world;

    // Must reach inactive objects too: the tests read activeSelf() as false through it and switch
    // hidden objects on. A name that is not in the house throws with that name, so the test fails
    // there instead of following a null pointer.
    engine::Object& object(const std::string& name) {
        engine::Object* o = w.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    engine::Object& player() { return object("Player"); }
    /// The player standing at a point of a floor, facing along yaw (degrees).
    void standAt(float x, float floorY, float z, float yaw = 0, float pitch = 0) {
        // The player's origin sits kStand above the soles, so callers pass the height of the floor
        // itself: 0 for the ground floor, -4.5 for the cellar, 9 for the attic.
        player().setPosition({x, floorY + kStand, z});
        player().setEulerAngles({0, yaw, 0});
        // Yaw turns the body, but pitch belongs to the camera script, so it has to be set there.
        h.component<CameraFollowExample>("Player").rotationx = pitch;
        // Gives the body time to settle and the triggers at that spot time to fire. Every stand
        // therefore costs 0.3 s of game time and can set things off, which callers must allow for.
        w.run(0.3);
    }
    // Keeps her from disturbing a test that is not about her. Tests that check her position or
    // have her shot leave this out.
    void herAway() { object("VexmorParent").setActive(false); }
    int played(const std::string& clip) {
        int n = 0;
        // Counts over the whole life of this house, each match adding 1. An unchanged count after
        // a second visit therefore proves that nothing played again.
        for (auto& s : h.rt.nullAudio()->played) n += s.clip == clip;
        return n;
    }
    void tap(const char* picture) {
        engine::Input& in = h.rt.input();
        // The rectangle is worked out from the current screen size, so the touch lands in the
        // middle of the picture whatever the layout.
        const auto r =
            object(picture).getComponent<engine::ScreenPicture>()->screenRect(in.screenWidth, in.screenHeight);
        in.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        // Began and Ended each get a frame of their own, so that the game sees a press and
        // afterwards a release, not both at once.
        w.frame(engine::World::kHeadlessFrame);
        in.feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        w.frame(engine::World::kHeadlessFrame);
    }
    // A kinematic body is held where it is. The tests read the change to false as the moment a
    // thing is let loose to fall.
    bool kinematic(const char* name) { return object(name).getComponent<engine::Rigidbody>()->isKinematic; }

    pickUp& hands() { return h.component<pickUp>("Player"); }
    /// Straight into the hands, as taking it would leave them.
    void give(items::Item i) {
        hands().item(i).held = true;
        if (engine::Object* model = hands().item(i).hand.get()) model->setActive(true);
    }
    void emptyHands() {
        for (int i = 0; i < items::kItemCount; ++i) {
            hands().item(static_cast<items::Item>(i)).held = false;
            if (engine::Object* model = hands().item(static_cast<items::Item>(i)).hand.get()) model->setActive(false);
        }
    }
    bool hintOn(items::Hint hint) { return hands().hints[hint] && hands().hints[hint]->activeSelf(); }
    /// Where the selection ray should meet a target: the centre of its collider.
    static Vec3 aimPoint(engine::Object& o) {
        auto* c = o.getComponent<engine::Collider>();
        return o.transformPoint(c ? c->center() : Vec3{});
    }
    /// Stands him on the floor below a target at a spot from which his
    /// selection ray meets it first, aimed at it. Spots inside furniture or
    /// over a drop are passed over: he must stand on the floor where put.
    bool reach(engine::Object& target, const std::function<bool(float x, float z)>& allowed = nullptr) {
        const Vec3 p = aimPoint(target);
        float floorY = -4.5f;
        for (float f : {0.0f, 4.5f, 9.0f})
            if (p.y > f - 0.01f) floorY = f;
        auto* physics = engine::PhysicsWorld::of(w);
        engine::Object& eye = object("Player/CameraShakeAnim/Main Camera/SeeRay");
        for (float d : {1.5f, 2.4f, 3.3f, 4.2f, 1.0f})
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) * 0.7853982f;
                const float x = p.x + d * std::sin(a), z = p.z + d * std::cos(a);
                if (allowed && !allowed(x, z)) continue;
                standAt(x, floorY, z);
                const Vec3 at = player().position();
                if (std::abs(at.x - x) > 0.2f || std::abs(at.z - z) > 0.2f || std::abs(at.y - floorY - kStand) > 0.3f)
                    continue;
                const Vec3 to = p - object("Player/CameraShakeAnim/Main Camera").position();
                standAt(x, floorY, z, std::atan2(to.x, to.z) * 57.29578f,
                        std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f);
                auto hit =
                    physics->raycast(eye.position(), eye.forward(), 5, static_cast<std::uint32_t>(hands().layerMask));
                if (hit && hit->object == &target) return true;
            }
        return false;
    }
    /// Reaches a target and presses the take button at it.
    bool press(engine::Object& target, const char* button = "HUD/ActionButtons/PickUpButton",
               const std::function<bool(float x, float z)>& allowed = nullptr) {
        if (!reach(target, allowed)) return false;
        if (!object(button).activeSelf()) return false;
        tap(button);
        w.run(0.1);
        return true;
    }
};
}  // namespace

// Each spot is visited by standAt(), whose 0.3 s is enough for its trigger to fire. The revisits
// at the end cover three of them: the message, the bats and the mannequin.
TEST(HouseScares, EachFiresOnceWhereItStands) {
    HouseMorning t;
    t.herAway();
    // The mannequin in the cellar room turns and makes its sound once.
    const Vec3 facing = t.object("House/CellarRoom/ManikinDoll").forward();
    t.standAt(21.5f, -4.5f, 4.5f);
    t.w.run(2);
    EXPECT_EQ(t.played("creak3"), 1);
    // Both directions are unit vectors, so their dot product is the cosine of the turn. Below 0.99
    // means it has turned by more than about 8 degrees.
    EXPECT_LT(dot(t.object("House/CellarRoom/ManikinDoll").forward(), facing), 0.99f);
    // The bats in the attic, for 2 s.
    t.standAt(15, 9, 12);
    EXPECT_TRUE(t.object("House/Attic/Bats/BatSwarm").activeSelf());
    // The trigger is gone from the world as soon as it has fired, so it cannot start the bats
    // again.
    EXPECT_FALSE(t.w.find("BatsTrigger"));
    t.w.run(2);
    EXPECT_FALSE(t.object("House/Attic/Bats/BatSwarm").activeSelf());
    // The loose can on the crate in the tunnel room.
    t.standAt(24.3f, -4.5f, 11.7f);
    EXPECT_FALSE(t.kinematic("LooseCan"));
    // The car's bumper drops.
    engine::Object& bumper = t.object("CarBumper");
    // The spot is given in the bumper's own space and transformed, so it follows the bumper
    // wherever the car stands. Only x and z are used, as he stands on the ground floor.
    const Vec3 at = bumper.transformPoint({0, 0.75f, -0.9f});
    t.standAt(at.x, 0, at.z);
    EXPECT_FALSE(bumper.getComponent<engine::Rigidbody>()->isKinematic);
    // The message at the front of the yard, for 3 s.
    t.standAt(7.5f, 0, 18.6f);
    EXPECT_TRUE(t.object("NeedToGetOutSign").activeSelf());
    // Together with the 0.3 s already spent in standAt() this passes the 3 s the message stays up.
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
    EXPECT_EQ(tile("Platta5").object().localPosition(), (Vec3{0, 0, 0}));
    tile("Platta8").MovePlatta();  // into the free corner
    t.w.run(0.2);
    tile("Platta5").MovePlatta();  // into the cell it left
    t.w.run(0.2);
    EXPECT_EQ(tile("Platta8").object().localPosition(), (Vec3{0.5f, 0, 0.5f}));
    EXPECT_EQ(tile("Platta5").object().localPosition(), (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(seenFromAbove(), "shotgunp2");
}

TEST(HouseMechanisms, TheGuillotineCutsTheMelonAndItsLeverCanBeUsedAgain) {
    HouseMorning t;
    auto& g = *t.object("House/Storage/Giljotin/GiljotinTrigger").getComponent<giljotinTrigger>();
    t.object("House/Storage/Giljotin/MelonInPlace").setActive(true);  // as laying the melon does
    // The flag and the visible melon are set separately, because the trigger reads the flag while
    // the scene shows the object. The test about the hands checks that laying the melon does both.
    g.meloninPlace = true;
    auto& clips = *t.object("House/Storage/Giljotin").getComponent<engine::Animation>();
    engine::Object& lever = t.object("House/Storage/Giljotin/GiljotinSpak");
    clips.play("giljotinOn");
    // Long enough for the blade to reach the melon but not for the machine to be ready again, so
    // the lever is still Untagged and cannot be selected.
    t.w.run(0.6);
    EXPECT_TRUE(t.object("House/Storage/Giljotin/DeladMelon").activeSelf());
    EXPECT_TRUE(t.object("House/Storage/Giljotin/KeyShow").activeSelf());
    EXPECT_FALSE(t.object("House/Storage/Giljotin/MelonInPlace").activeSelf());
    EXPECT_TRUE(t.e->vexmorHearObject);
    EXPECT_EQ(lever.tag, "Untagged");
    t.w.run(2);
    EXPECT_EQ(lever.tag, "giljotinspak");
    // Cleared by hand, since otherwise the flag left by the first cut would make the check after
    // the second one pass on its own.
    t.e->vexmorHearObject = false;
    clips.play("giljotinOn");  // the lever pulled again, as the door action does
    t.w.run(0.6);
    EXPECT_TRUE(t.e->vexmorHearObject) << "a second cut, heard again";
    EXPECT_EQ(lever.tag, "Untagged");
}

TEST(HouseMechanisms, TheHandsLayTheMelonInTheGuillotineAndFitTheHandleOnTheWell) {
    struct Case {
        items::Item item;
        const char* target;  // what the take button is pressed at
        const char* placed;  // the item laid in the machine
        const char* machine;
        const char* type;
        const char* flag;
    };
    // For the guillotine the flag sits on a trigger below the machine, for the well on the well
    // object itself, which is why each row names its machine apart from its target.
    const Case cases[] = {
        {items::Melon, "House/Storage/Giljotin/GiljoCutArea", "House/Storage/Giljotin/MelonInPlace",
         "House/Storage/Giljotin/GiljotinTrigger", "giljotinTrigger", "meloninPlace"},
        {items::Brunnsvev, "Backyard/Well/Brunn", "Backyard/Well/BrunnsvevInPlace", "Backyard/Well", "playerVevar",
         "vevInPlace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // A fresh house for each row, so the item used in one machine cannot affect the next.
        HouseMorning t;
        t.herAway();
        t.give(c.item);
        ASSERT_TRUE(t.press(t.object(c.target))) << "the take button shows at it";
        EXPECT_FALSE(t.hands().item(c.item).held) << "used up";
        EXPECT_TRUE(t.object(c.placed).activeSelf());
        // Finds the component and its flag by name, so one loop can check two unrelated component
        // types.
        EXPECT_TRUE(byTypeName::flag(&t.object(c.machine), c.type, c.flag)) << "the machine is told";
    }
}

namespace {
/// One press of the take button at a target of the house: first with a wrong
/// item, which is refused with the hint, then with its own item taken from
/// where the house keeps it.
struct UseStep {
    // Looked up once at the start of the step, before any item is taken.
    const char* target;
    const char* take;   // the item's object in the house; nullptr: the hands keep what they hold
    const char* opens;  // what the door button opens before the item can be taken, or nullptr
    items::Item item;
    items::Item wrong;  // kItemCount: no wrong try
    // Looked at only when there is a wrong try; rows without one put kHintCount here.
    items::Hint hint;
    // Runs straight after the right item has been used and may advance the world itself to wait
    // for later effects.
    std::function<void(HouseMorning&)> worked;
};

// The ASSERT macros need a function returning void and leave only this function. A failed step
// therefore ends here, while the caller's loop goes on with the next one.
void work(HouseMorning& t, const UseStep& s) {
    SCOPED_TRACE(s.target);
    engine::Object& target = t.object(s.target);
    if (s.wrong != items::kItemCount) {
        // Copied before the press, because a tag that changed would show that the wrong item had
        // been accepted.
        const std::string tag = target.tag;
        // Remembers what the hands held so that the wrong try does not cost it. At the first
        // outdoor screw the screwdriver is put aside for Avbitare and then given back, as that row
        // takes nothing new.
        const items::Item held = t.hands().heldItem();
        t.emptyHands();
        t.give(s.wrong);
        ASSERT_TRUE(t.press(target)) << "the take button shows at it";
        EXPECT_TRUE(t.hintOn(s.hint));
        EXPECT_EQ(target.tag, tag) << "refused";
        t.emptyHands();
        if (held != items::kItemCount) t.give(held);
    }
    if (s.opens) {
        ASSERT_TRUE(t.press(t.object(s.opens), "HUD/ActionButtons/OpenDoorButton")) << "the door button at " << s.opens;
        // Lets the thing open far enough that the item inside can be seen and reached.
        t.w.run(0.7);
    }
    if (s.take) {
        engine::Object* item = t.w.find(s.take);
        // The fallback either finds the item or throws with its name, so the pointer is never null
        // below.
        if (!item) item = &t.object(s.take);
        ASSERT_TRUE(t.press(*item)) << "the take button shows at " << s.take;
        ASSERT_TRUE(t.hands().item(s.item).held) << "taken";
    }
    // Reaches the target anew, because taking the item has moved him elsewhere.
    ASSERT_TRUE(t.press(target)) << "the take button shows at it";
    s.worked(t);
}

bool playing(HouseMorning& t, const char* path, const char* clip) {
    return t.object(path).getComponent<engine::Animation>()->isPlaying(clip);
}
}  // namespace

// All steps run in one house, one after another, so each starts from what the earlier ones left
// behind: the screwdriver is taken once and used on six screws, and the hatch opens only when the
// second cogwheel joins the first.
TEST(HouseMechanisms, TheHandsWorkEachLockAndMechanismOfTheHouseWithItsOwnItemOnly) {
    using namespace items;
    const char* const screwPlate = "House/TunnelRoom/SkruvPlatta";
    const char* const outdoorPlate = "House/Garage/SkruvPlattaOutside";
    auto screwOut = [](const char* plate, int n, bool last) {
        // Captured by value, because the parameters of the outer call are gone by the time work()
        // runs the check. The plate's name is a string literal and outlives both.
        return [plate, n, last](HouseMorning& t) {
            const std::string screw = std::string(plate) + "/Screw" + std::to_string(n);
            EXPECT_EQ(t.object(screw).tag, "Untagged");
            // The two plates carry different component types, told apart by the end of the path:
            // SkruvPlattaOutside gives skruvplattaOutside. Screw 2 is then checked through its
            // flag skruv2.
            const char* type = std::string(plate).ends_with("Outside") ? "skruvplattaOutside" : "skruvplatta";
            EXPECT_TRUE(byTypeName::flag(&t.object(plate), type, ("skruv" + std::to_string(n)).c_str()));
            t.w.run(1);
            EXPECT_FALSE(t.w.findPath(screw)) << "the screw comes out";
            // The plate is let go some time after the screw has vanished, so it is checked 2.1 s
            // after the press and not at once.
            t.w.run(1.1);
            // While screws remain the plate must stay kinematic; after the last one it must not
            // be.
            EXPECT_EQ(t.kinematic(plate), !last) << "the plate drops once its last screw is out";
        };
    };
    // Order matters here. Rows without an item to take rely on the hands still holding the one
    // from before, and the Kugg2 row expects the hatch to stay shut because Kugg1 comes later. The
    // last row covers only the refusal at the picture frame, as the pieces are placed below by
    // another route.
    const UseStep steps[] = {
        {"House/RumBV/Safe/SafeDoor", "House/Storage/Giljotin/KeyShow", nullptr, SafeKey, Hammare, NeedsafeKeyText,
         [](HouseMorning& t) {
             EXPECT_EQ(t.object("House/RumBV/Safe/SafeDoor").tag, "Untagged");
             EXPECT_TRUE(playing(t, "House/RumBV/Safe/SafeDoor", "safeDoorOpen"));
         }},
        {"House/Garage/WeaponCabinet/VapenskopDoor", "WeaponKey", nullptr, WeaponKey, Hammare, NeedweaponKeyText,
         [](HouseMorning& t) {
             EXPECT_EQ(t.object("House/Garage/WeaponCabinet/VapenskopDoor").tag, "Untagged");
             EXPECT_TRUE(playing(t, "House/Garage/WeaponCabinet/VapenskopDoor", "VapenDoorOpen"));
         }},
        {"Backyard/Playhouse/PlayhousePadlock", "PlayhouseKey", "House/Garage/Car/Handskfack", PlayhouseKey, Hammare,
         NeedplayhouseKeyText,
         [](HouseMorning& t) {
             EXPECT_FALSE(t.kinematic("Backyard/Playhouse/PlayhousePadlock")) << "the padlock falls";
             EXPECT_EQ(t.object("Backyard/Playhouse/PlayhouseDoor").tag, "innerdoorClosed");
         }},
        {"House/TunnelRoom/SkruvPlatta/Screw1", "Screwdriver", nullptr, Screwdriver, Hammare, NeedscrewdriverText,
         screwOut(screwPlate, 1, false)},
        {"House/TunnelRoom/SkruvPlatta/Screw2", nullptr, nullptr, Screwdriver, kItemCount, kHintCount,
         screwOut(screwPlate, 2, true)},
        {"House/Garage/SkruvPlattaOutside/Screw1", nullptr, nullptr, Screwdriver, Avbitare, NeedscrewdriverText,
         screwOut(outdoorPlate, 1, false)},
        {"House/Garage/SkruvPlattaOutside/Screw2", nullptr, nullptr, Screwdriver, kItemCount, kHintCount,
         screwOut(outdoorPlate, 2, false)},
        {"House/Garage/SkruvPlattaOutside/Screw3", nullptr, nullptr, Screwdriver, kItemCount, kHintCount,
         screwOut(outdoorPlate, 3, false)},
        {"House/Garage/SkruvPlattaOutside/Screw4", nullptr, nullptr, Screwdriver, kItemCount, kHintCount,
         screwOut(outdoorPlate, 4, true)},
        {"House/Attic/KabelVind", "Avbitare", nullptr, Avbitare, Hammare, NeedAvbitarTongText,
         [](HouseMorning& t) {
             EXPECT_FALSE(t.w.findPath("House/Attic/KabelVind"));
             EXPECT_TRUE(t.object("House/Attic/AvklipptKabelVind").activeSelf());
             EXPECT_FALSE(t.object("House/Attic/FanCollider").activeSelf());
             EXPECT_FALSE(playing(t, "House/Attic/fan", "FanSpinn")) << "the fan stops";
         }},
        {"Backyard/Playhouse/StortKugg", "Kugg2", nullptr, Kugg2, Hammare, SomethingMissingHereText,
         [](HouseMorning& t) {
             EXPECT_TRUE(t.object("Backyard/Playhouse/Kugg2InPlace").activeSelf());
             EXPECT_FALSE(t.hands().item(Kugg2).held) << "used up";
             EXPECT_FALSE(playing(t, "Backyard/Playhouse/PlayHouseLucka", "openToyLock"));
             EXPECT_EQ(t.object("Backyard/Playhouse/StortKugg").tag, "stortkugg");
         }},
        {"Backyard/Playhouse/StortKugg", "Kugg1", nullptr, Kugg1, kItemCount, kHintCount,
         [](HouseMorning& t) {
             EXPECT_TRUE(t.object("Backyard/Playhouse/Kugg1InPlace").activeSelf());
             EXPECT_TRUE(playing(t, "Backyard/Playhouse/PlayHouseLucka", "openToyLock")) << "the hatch opens";
             EXPECT_EQ(t.object("Backyard/Playhouse/StortKugg").tag, "Untagged");
         }},
        {"House/Tavla", nullptr, nullptr, kItemCount, Hammare, missinTavelbitarText, [](HouseMorning&) {}},
    };
    HouseMorning t;
    t.herAway();
    // The safe's key shows once the guillotine has cut the melon.
    t.give(Melon);
    // Has to come before the steps: the first of them takes KeyShow, which appears only with the
    // cut.
    ASSERT_TRUE(t.press(t.object("House/Storage/Giljotin/GiljoCutArea")));
    t.object("House/Storage/Giljotin").getComponent<engine::Animation>()->play("giljotinOn");
    t.w.run(0.6);
    ASSERT_TRUE(t.object("House/Storage/Giljotin/KeyShow").activeSelf());
    for (const UseStep& s : steps) work(t, s);

    // The picture pieces go into the frame by walking up to it with each.
    auto& days = t.h.component<startNewDay>("GameController");
    // Pointers to the flags, so the loop reads their value after each piece is placed, not a copy
    // made beforehand.
    const bool* placed[] = {&days.tavelbit1, &days.tavelbit2, &days.tavelbit3, &days.tavelbit4};
    const Vec3 frame = t.object("House/Tavla/TavelbitTrigger").position();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string piece = "Tb" + std::to_string(n);
        // The lookup comes first in the condition, so a missing piece fails the assertion before
        // it is dereferenced.
        ASSERT_TRUE(t.w.find(piece) && t.press(*t.w.find(piece)));
        // The four pieces follow each other in the enum, so n = 3 gives Tb1 + 2, which is Tb3.
        ASSERT_TRUE(t.hands().item(static_cast<Item>(Tb1 + n - 1)).held);
        // Standing inside the trigger is enough to place the piece; no button is pressed.
        t.standAt(frame.x, 0, frame.z, 180);
        EXPECT_TRUE(*placed[n - 1]);
        EXPECT_TRUE(t.object("House/Tavla/tb" + std::to_string(n) + "Ram").activeSelf());
        EXPECT_FALSE(t.hands().item(static_cast<Item>(Tb1 + n - 1)).held);
    }
    t.w.run(0.1);
    EXPECT_TRUE(days.allaTavelbitarOnPlace);
    // He must really be aiming at the frame here. Otherwise the hidden button would prove nothing.
    ASSERT_TRUE(t.reach(t.object("House/Tavla")));
    EXPECT_FALSE(t.object("HUD/ActionButtons/PickUpButton").activeSelf()) << "the picture is whole";
}

TEST(HouseMechanisms, TheToolsTheWeaponKeyAndThePicturePiecesCanBeTakenWhereverTheHousePutsThem) {
    using namespace items;
    const std::pair<const char*, Item> tools[] = {
        {"Avbitare", Avbitare}, {"Hammare", Hammare}, {"Screwdriver", Screwdriver}, {"WeaponKey", WeaponKey}};
    for (int group = 1; group <= 5; ++group) {
        SCOPED_TRACE(group);
        // The setting has to be in the store before the house is built from it, as it decides
        // which placement group is active. Each round gets a store of its own.
        auto settings = engine::SettingsStore::inMemory();
        settings.setInt("randomNR", group);
        HouseMorning t(std::move(settings));
        t.herAway();
        ASSERT_TRUE(t.object("PlacementGroups/OP" + std::to_string(group)).activeSelf());
        for (auto [name, item] : tools) {
            SCOPED_TRACE(name);
            engine::Object* it = t.w.find(name);
            ASSERT_TRUE(it && t.press(*it)) << "the take button shows at it";
            EXPECT_TRUE(t.hands().item(item).held);
        }
        // There are three places for the picture pieces but five groups for the tools, so groups 4
        // and 5 end here.
        if (group > 3) continue;
        // The pieces' places, switched as the day cycle does.
        for (int place = 1; place <= 3; ++place)
            t.object("House/TavelBitPlace" + std::to_string(place)).setActive(place == group);
        // The same four names are looked up in every round; only the place switched on above
        // differs.
        for (Item piece : {Tb1, Tb2, Tb3, Tb4}) {
            const std::string name = "Tb" + std::to_string(piece - Tb1 + 1);
            SCOPED_TRACE(name);
            engine::Object* it = t.w.find(name);
            ASSERT_TRUE(it && t.press(*it)) << "the take button shows at it";
            EXPECT_TRUE(t.hands().item(piece).held);
        }
    }
}

TEST(HouseMechanisms, TheCameraSmashedFromOutsideTheCellFreesItsGrate) {
    HouseMorning t;
    t.herAway();
    // Passed to reach() so that no spot inside the cell is even tried. Standing there would let
    // the camera see him and lock him in.
    auto outside = [](float, float z) { return z < 10.2f; };  // in the corridor, out of its sight
    engine::Object& camera = t.object("House/PrisonCell/Kamera");
    t.give(items::Avbitare);
    ASSERT_TRUE(t.press(camera, "HUD/ActionButtons/PickUpButton", outside));
    EXPECT_TRUE(t.hintOn(items::NeedhammerText));
    EXPECT_EQ(camera.tag, "camera");
    // Clears the wrong tool, so that the hammer taken next is the only item in his hands.
    t.emptyHands();
    ASSERT_TRUE(t.w.find("Hammare") && t.press(*t.w.find("Hammare")));
    ASSERT_TRUE(t.hands().item(items::Hammare).held);
    ASSERT_TRUE(t.press(camera, "HUD/ActionButtons/PickUpButton", outside));
    EXPECT_FALSE(camera.activeSelf());
    EXPECT_TRUE(t.object("House/PrisonCell/KameraBroken").activeSelf());
    EXPECT_FALSE(t.object("House/PrisonCell/KameraSeeTrigger").activeSelf()) << "it sees no more";
    // The grate gets its own collider while the separate blocking colliders are switched off.
    EXPECT_TRUE(t.object("House/PrisonCell/PrisonGaller").getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(t.object("House/PrisonCell/PrisonGallerColliders").activeSelf());
    EXPECT_FALSE(t.e->playerInPrison);
}

TEST(HouseMechanisms, LockedInTheCellHeCutsTheTwoBarsAndTheDoorFallsOut) {
    HouseMorning t;
    t.herAway();
    t.standAt(18.75f, -4.5f, 13.5f);  // in the camera's sight
    // He has to stay in view for a while before the camera reacts, and the two assertions that
    // follow confirm that he is locked in.
    t.w.run(1.5);
    engine::Object& door = t.object("House/PrisonCell/prisonDoor");
    ASSERT_EQ(door.tag, "prisondoorlocked");
    ASSERT_TRUE(t.e->playerInPrison);
    // Keeps reach() from putting him outside, which would spoil the escape: the bars have to be
    // cut from within.
    auto inside = [](float, float z) { return z > 10.8f; };
    // Shows that he is aiming at the door, so the missing button below is due to the lock and not
    // to a poor view.
    ASSERT_TRUE(t.reach(door, inside));
    EXPECT_FALSE(t.object("HUD/ActionButtons/MittenRing").activeSelf()) << "the locked door offers nothing";
    // The bars are separate objects, but the record of which are cut is kept on the door's
    // component.
    auto bars = [&](const char* field) { return byTypeName::flag(&door, "prisonDoorOpenClose", field); };
    for (const char* bar : {"Sprint1", "Sprint2"}) {
        SCOPED_TRACE(bar);
        engine::Object& b = t.object(std::string("House/PrisonCell/prisonDoor/") + bar);
        ASSERT_TRUE(t.press(b, "HUD/ActionButtons/PickUpButton", inside));
        EXPECT_EQ(b.tag, "Untagged");
        EXPECT_TRUE(playing(t, (std::string("House/PrisonCell/prisonDoor/") + bar).c_str(), "sprintAnim"));
    }
    EXPECT_TRUE(bars("sprint1Bort"));
    EXPECT_TRUE(bars("sprint2Bort"));
    // Cutting the second bar does not free the door at once; its release comes with a delay.
    t.w.run(2.5);
    EXPECT_FALSE(t.kinematic("House/PrisonCell/prisonDoor")) << "the door falls out of its frame";
    EXPECT_FALSE(t.e->playerInPrison);
    EXPECT_FALSE(t.object("House/PrisonCell/PrisonGallerColliders").activeSelf());
}

TEST(HouseMechanisms, TheCradleTakesTheTeddyAndTheApparitionAppears) {
    HouseMorning t;
    engine::Object& cradle = t.object("House/Nursery/Vagga/TeddyInVagga");
    engine::Object* teddy = t.w.instantiate({"Teddy"}, cradle.position() + Vec3{0, 2, 0}, {});
    // Moves the teddy down into the cradle step by step, so that it enters the trigger as a moving
    // body would.
    walk(t.w, *teddy, cradle.position());
    EXPECT_TRUE(t.h.component<startNewDay>("GameController").quennithAppeard);
    t.w.run(0.1);
    // The apparition sends her back to her starting point; within 1 unit counts as there. She is
    // left in the house for this reason.
    EXPECT_LT(distance(t.object("VexmorParent").position(), t.object("Markers/VexmorStartPos").position()), 1);
    t.w.run(3.5);
    EXPECT_TRUE(t.object("House/Nursery/Vagga/Quennith").activeSelf());
    EXPECT_FALSE(t.w.find("Teddy(Clone)"));
    EXPECT_EQ(t.w.settings().getInt("teddyInPlace"), 1);
    // From the moment the teddy lies in the cradle about 8.6 s have passed after this run, and she
    // must be clearly visible by then. The 17 s further down cover her fading out and removal.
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
    // One flag says that he has an arrow, the other that it lies ready in the crossbow. The shot
    // must clear the second.
    hands.haveArrow = hands.armborstArrowOK = true;
    for (const char* o : {"Player/CameraShakeAnim/Main Camera/Hands/armborst", "Player/CameraShakeAnim/Main Camera/Hands/ShootArrowRay",
                          "HUD/ActionButtons/ShootButtonHolder/ArrowButton"})
        t.object(o).setActive(true);
    // Her in the hall, him at its south end looking north at her.
    engine::Object& her = t.object("VexmorParent");
    // Her script rests while both are placed, since standAt() runs the world and she could move in
    // that time. It is switched on again before the shot, so that she can take the hit.
    t.e->setEnabled(false);
    her.setPosition({12.75f, 0, 9});
    t.standAt(12.75f, 0, 1.5f, 0);
    t.e->setEnabled(true);
    t.tap("HUD/ActionButtons/ShootButtonHolder/ArrowButton");
    // Time for the arrow to cross the 7.5 units between them.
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
    // The two distances lie on either side of the gun's reach, and the check below splits them at
    // 13. A new house each time keeps the first shot from counting in the second round.
    for (float away : {12.0f, 14.0f}) {
        SCOPED_TRACE(away);
        HouseMorning t;
        pickUp& hands = t.h.component<pickUp>("Player");
        t.e->setEnabled(false);
        auto* agent = t.object("VexmorParent").getComponent<engine::NavMeshAgent>();
        agent->setEnabled(false);  // she stands where she is put
        // The three parts carried to the bench one by one.
        const Vec3 bench = t.object("WorkbenchTrigger").position();
        // The parts are brought out of their numbered order, so the bench must not depend on it.
        for (items::Item part : {items::GunDel2, items::GunDel3, items::GunDel1}) {
            hands.item(part).held = true;
            t.standAt(bench.x, 0, bench.z);
            EXPECT_FALSE(hands.item(part).held);
            // Takes him away from the bench, so that the next part is brought by entering the
            // trigger again.
            t.standAt(33, 0, 5);
        }
        EXPECT_TRUE(t.object("House/Garage/Workbench/Shotgun").activeSelf());
        EXPECT_TRUE(t.object("House/Garage/Workbench/MoreAmmo").activeSelf());
        // Taken and loaded.
        hands.item(items::OldShotgun).held = true;
        hands.oldShotgunLoaded = true;
        for (const char* o : {"Player/CameraShakeAnim/Main Camera/Hands/oldShotgun", "Player/CameraShakeAnim/Main Camera/Hands/ShootRay",
                              "HUD/ActionButtons/ShootGunButtonHolder/ShootButton"})
            t.object(o).setActive(true);
        // Her in the hall, him south of her looking north.
        t.standAt(12.75f, 0, 2, 0);
        // He stands at z = 2, so she is at 14 or 16. She is placed after his standAt() has run,
        // just before the shot.
        t.object("VexmorParent").setPosition({12.75f, 0, 2 + away});
        // Lets the physics take up her new position before the shot is fired at it.
        t.w.run(0.1);
        t.tap("HUD/ActionButtons/ShootGunButtonHolder/ShootButton");
        agent->setEnabled(true);
        t.e->setEnabled(true);
        t.w.run(0.2);
        // Either sign counts as a hit: the flag on her script or the ragdoll that replaces her. At
        // 12 one of them must be there, at 14 neither may be.
        EXPECT_EQ(t.e->hitByGun || t.w.count("VexmorForceRagdoll(Clone)") > 0, away < 13);
        // The shot is spent at both distances, hit or miss.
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
    // Stood here twice: first level, to learn where the eye comes to rest, then with the pitch
    // worked out from that point to the crank.
    t.standAt(crank.x + 2.2f, 0, crank.z, -90);  // east of it, facing west
    const Vec3 eye = t.object("Player/CameraShakeAnim/Main Camera").position();
    const Vec3 to = crank - eye;
    t.standAt(crank.x + 2.2f, 0, crank.z, -90, std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f);
    ASSERT_TRUE(t.object("HUD/ActionButtons/BrunnsVevButton").activeSelf()) << "the button shows at the crank";
    engine::Input& in = t.h.rt.input();
    const auto r = t.object("HUD/ActionButtons/BrunnsVevButton")
                       .getComponent<engine::ScreenPicture>()
                       ->screenRect(in.screenWidth, in.screenHeight);
    in.feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
    t.w.run(0.1);
    // The finger goes down and is never lifted, since the winch turns only while the button is
    // held. tap() would release it after a frame.
    in.feedTouch(0, engine::TouchPhase::Stationary, r.x + r.w / 2, r.y + r.h / 2);
    // Taken after the first 0.1 s of holding, so the rise is measured over the 2 s that follow.
    const float y = t.object("Backyard/Well/Rope").position().y;
    t.w.run(2);
    EXPECT_GT(t.object("Backyard/Well/Rope").position().y, y + 0.8f) << "the bucket comes up";
    // Brings the time held to about 14 s, enough to reach the top.
    t.w.run(12);
    EXPECT_TRUE(winch.noMoreVev) << "wound up to the top";
    // The button goes away although the finger is still down and he is still looking at the crank.
    EXPECT_FALSE(t.object("HUD/ActionButtons/BrunnsVevButton").activeSelf());
}
