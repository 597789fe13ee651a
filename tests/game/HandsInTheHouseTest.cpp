// The hands and the hiding places in the real house.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/days/endDay.h"
#include "game/days/startNewDay.h"
#include "game/items/pickUp.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/HideButtons.h"
#include "game/player/bedEyes.h"
#include "tests/game/AfterFirstMorning.h"

using engine::SettingsStore;
using engine::Vec3;

namespace {

constexpr double kDayEnd = 8;        // a capture in the open until the house is reset
constexpr double kNextMorning = 16;  // the reset until the next morning hands over again
constexpr float kRadToDeg = 57.29578f;

// A store with the placement group already chosen. With randomNR at n only group n is active in
// the house, so a test can name its items by fixed paths.
SettingsStore group(int n) {
    auto s = SettingsStore::inMemory();
    s.setInt("randomNR", n);
    return s;
}

// The house after its first morning, with her brain asleep unless a test wakes it.
struct Morning : AfterFirstMorning {
    pickUp& hands;
    // The base class is built first, so the house is loaded and past its morning before hands is
    // bound to the player's component.
    explicit Morning(SettingsStore s = SettingsStore::inMemory())
        : AfterFirstMorning(std::move(s)), hands(h.component<pickUp>("Player")) {
        // Keeps her from hunting the player while a test works with his hands; tests that need her
        // switch the brain on again.
        e->setEnabled(false);
    }
    // The path must name an object of the scene, because the result is dereferenced at once.
    // Inactive objects are found too, which lets active() report false for a hidden button.
    engine::Object& obj(const std::string& path) const { return *h.world.findAny(path); }
    bool active(const std::string& path) const { return obj(path).active(); }
    void frame() { h.world.frame(engine::World::kHeadlessFrame); }

    /// Puts the player at a spot, turned and looking at a point, as the stick and a swipe would leave him.
    void standAndLookAt(Vec3 at, Vec3 point) {
        engine::Object& body = obj("Player");
        body.setPosition(at);
        h.world.run(0.5);  // the capsule settles on the floor
        // The ray starts ahead of the eye, so it moves as the head pitches: aim again from where it went.
        for (int pass = 0; pass < 4; ++pass) {
            // The direction runs from the ray's own start, not from the eye or body, to a point a
            // hair above the target.
            Vec3 to = point + Vec3{0, 0.02f, 0} - obj("Player/CameraShakeAnim/Main Camera/SeeRay").position();
            // Yaw 0 faces +z, so x goes first in atan2: a target straight along +x gives 90
            // degrees.
            body.setEulerAngles({0, std::atan2(to.x, to.z) * kRadToDeg, 0});
            float flat = std::sqrt(to.x * to.x + to.z * to.z);
            // The pitch goes to the camera component, not the head's transform, and the frame
            // below applies it. Positive is up: a point one unit higher and one unit away gives 45
            // degrees.
            h.component<CameraFollowExample>("Player").rotationx = std::atan2(to.y, flat) * kRadToDeg;
            frame();
        }
        // Two more frames with the aim at rest, so the buttons and captions a test reads next
        // belong to the final aim.
        frame();
        frame();
    }
    /// A finger on the centre of a screen picture, lifted in the next frame.
    void tap(const std::string& picture) {
        // The rectangle is worked out for a 1280 by 720 screen, and the touch is fed in those same
        // pixels.
        engine::ScreenRect r = h.component<engine::ScreenPicture>(picture.c_str()).screenRect(1280, 720);
        h.rt.input().feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        // The press gets a frame of its own. Fed together with the lift, the two phases would not
        // reach the game as separate frames of one touch.
        frame();
        h.rt.input().feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        frame();
    }
};

// Row n - 1 holds the objects of placement group n, so the order of the rows matters. The rows
// differ in length.
const std::vector<std::vector<const char*>> kGroups = {{"OP1", "OP1_2", "OP1_5", "OP1_6", "OP1_7"},
                                                       {"OP2", "OP2_3", "OP2_4"},
                                                       {"OP3", "OP3_2", "OP3_3", "OP3_4", "OP3_5"},
                                                       {"OP4", "OP4_2", "OP4_3", "OP4_4", "OP4_5"},
                                                       {"OP5", "OP5_2", "OP5_3", "OP5_4"}};

bool hittable(const engine::Object& o) {
    // Objects on layer 8 count as out of the ray's reach whatever colliders they have.
    if (o.layer == 8) return false;
    // The first collider that is not a trigger decides: if it is disabled the answer is false,
    // even if an enabled one follows. With triggers alone, or no collider, the loop falls through
    // to false.
    for (const auto& c : o.components())
        if (auto* collider = dynamic_cast<const engine::Collider*>(c.get()); collider && !collider->isTrigger())
            return collider->enabled();
    return false;
}

}  // namespace

TEST(HandsInTheHouse, EveryItemOfTheHandsLiesInTheHouseWhereTheRayCanHitIt) {
    House h(SettingsStore::inMemory());
    h.load();
    // These two tags are added by hand to those from the item table; being a set, it holds a tag
    // shared by several rows once.
    std::set<std::string> tags = {"arrow", "ammo"};
    for (const items::ItemRow& row : items::kItems) tags.insert(row.tag);
    std::set<std::string> found;
    for (const auto& o : h.world.objects()) {
        if (!tags.count(o->tag)) continue;
        EXPECT_TRUE(hittable(*o)) << o->path() << " has nothing solid for the ray";
        found.insert(o->tag);
    }
    // The loop above can only judge objects that exist. This second pass catches a tag that no
    // object carries.
    for (const std::string& tag : tags) EXPECT_TRUE(found.count(tag)) << "nothing in the house is tagged " << tag;
}

TEST(HandsInTheHouse, EachPlacementGroupPutsItsItemsInTheirPlaces) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(testing::Message() << "group " << n);
        House h(group(n));
        h.load();
        // Positions are noted straight after loading, before any time passes, so the check after
        // three seconds shows whether an item fell or rolled away.
        std::vector<std::pair<engine::Object*, Vec3>> placed;
        for (const char* g : kGroups[static_cast<std::size_t>(n - 1)])
            for (engine::Object* item : h.world.findAny(std::string("PlacementGroups/") + g)->children())
                placed.emplace_back(item, item->position());
        h.world.run(3);
        // Goes through all five groups, so it proves both that group n is on and that the other
        // four are off.
        for (int other = 1; other <= 5; ++other)
            for (const char* g : kGroups[static_cast<std::size_t>(other - 1)])
                EXPECT_EQ(h.world.findAny(std::string("PlacementGroups/") + g)->active(), other == n) << g;
        // Without this, an empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(placed.empty());
        for (auto [item, at] : placed) {
            EXPECT_TRUE(item->active()) << item->path();
            EXPECT_LT(engine::distance(item->position(), at), 0.1f) << item->path() << " does not lie where it was put";
        }
    }
}

TEST(HandsInTheHouse, TheRandomPlacesChooseOnceAndHoldAcrossTheDays) {
    AfterFirstMorning m;
    struct Chooser {
        const char* path;
        int places;
        const char* place;
    };
    const Chooser choosers[] = {{"RandomPlaces/KeyPlaces", 3, "KeyPlace"},
                                {"RandomPlaces/DunkPlaces", 4, "DunkPlace"},
                                {"RandomPlaces/KofotPlaces", 3, "KofotPlace"}};
    // Gives the number of the active place if exactly one is on, otherwise minus the count: only
    // place 2 on gives 2, places 1 and 3 on give -2, none gives 0. Any result above zero therefore
    // means a single choice.
    auto activePlace = [&](const Chooser& c) {
        int on = 0, which = 0;
        for (int p = 1; p <= c.places; ++p)
            if (m.h.world.findAny(std::string(c.path) + "/" + c.place + std::to_string(p))->active()) {
                ++on;
                which = p;
            }
        return on == 1 ? which : -on;
    };
    std::vector<int> first;
    for (const Chooser& c : choosers) {
        first.push_back(activePlace(c));
        EXPECT_GT(first.back(), 0) << c.path << ": exactly one place";
    }
    auto& end = m.h.component<endDay>("GameController");
    for (int day = 0; day < 2; ++day) {
        // Calls the method by its name, which ends the day without her having to catch him. The
        // run after it lasts 8 + 16 = 24 seconds, up to the next morning.
        engine::callMethod(end, "EndDay");
        m.h.world.run(kDayEnd + kNextMorning);
    }
    // The counter stands at 1 after the first morning, so two ended days make 3. If a day had not
    // turned over, the comparison below would prove nothing.
    ASSERT_EQ(m.h.component<startNewDay>("GameController").daysCounter, 3);
    for (std::size_t i = 0; i < std::size(choosers); ++i)
        EXPECT_EQ(activePlace(choosers[i]), first[i]) << choosers[i].path;
}

TEST(HandsInTheHouse, HeLooksAtAnItemTakesItSwapsItAndPutsItDown) {
    Morning m(group(1));
    engine::Object& hammer = m.obj("PlacementGroups/OP1/Hammare");
    // He walks up the garage toward the hammer on the stick, then looks down at it.
    m.obj("Player").setPosition({30, 1.455f, 7});
    // Yaw 180 faces -z, so pushing the stick forward takes him from z 7 down past 5.
    m.obj("Player").setEulerAngles({0, 180, 0});
    m.h.rt.input().setAxis("Vertical", 1);
    m.h.world.run(0.6);
    // The axis keeps its value until it is set again; left at 1 he would walk on while he takes
    // aim.
    m.h.rt.input().setAxis("Vertical", 0);
    ASSERT_LT(m.obj("Player").position().z, 5.0f) << "he walked";
    m.standAndLookAt(m.obj("Player").position(), hammer.position());
    EXPECT_TRUE(m.active("HUD/ActionButtons/PickUpButton"));
    EXPECT_TRUE(m.active("HUD/ActionButtons/MittenRing"));
    EXPECT_TRUE(m.active("HUD/Captions/hammerText"));
    m.tap("HUD/ActionButtons/PickUpButton");
    m.frame();
    EXPECT_TRUE(m.hands.item(items::Hammare).held);
    EXPECT_TRUE(m.active("Player/CameraShakeAnim/Main Camera/Hands/hammare")) << "seen in the hand";
    EXPECT_FALSE(m.active("HUD/Captions/hammerText"));
    EXPECT_TRUE(m.active("HUD/ActionButtons/DropButtonHolder/DropObjectButton"));

    const Vec3 cutters = m.obj("PlacementGroups/OP1/Avbitare").position();  // taken, it is gone
    // The y terms cancel to 1.455, standing height over a floor at 0, whatever the height of the
    // cutters. The 1.8 puts him within reach on their +z side.
    m.standAndLookAt(cutters + Vec3{0, 1.455f - cutters.y, 1.8f}, cutters);
    ASSERT_TRUE(m.active("HUD/Captions/AvbitarTongText"));
    m.tap("HUD/ActionButtons/PickUpButton");
    m.frame();
    EXPECT_TRUE(m.hands.item(items::Avbitare).held);
    // What he puts down is looked up as a clone, not as the object he picked up.
    engine::Object* oldHammer = m.h.world.find("Hammare(Clone)");
    ASSERT_NE(oldHammer, nullptr) << "the hammer went down at the drop point";
    m.h.world.run(1);
    EXPECT_LT(engine::distance(oldHammer->position(), cutters), 3.0f) << "it lies in front of him";

    m.tap("HUD/ActionButtons/DropButtonHolder/DropObjectButton");
    m.frame();
    EXPECT_FALSE(m.hands.item(items::Avbitare).held);
    EXPECT_NE(m.h.world.find("Avbitare(Clone)"), nullptr);
    EXPECT_FALSE(m.active("HUD/ActionButtons/DropButtonHolder/DropObjectButton"));
}

TEST(HandsInTheHouse, AHintShowsItsFullThreeSeconds) {
    Morning m(group(4));
    engine::Object& arrow = m.obj("PlacementGroups/OP4_5/Arrow");
    // The same placing as for the cutters, but from the -z side of the dart.
    m.standAndLookAt(arrow.position() + Vec3{0, 1.455f - arrow.position().y, -1.8f}, arrow.position());
    ASSERT_TRUE(m.active("HUD/Captions/TranquilizerDartText"));
    m.tap("HUD/ActionButtons/PickUpButton");
    m.frame();
    ASSERT_TRUE(m.active("HUD/HandHints/NeedCrossbowText")) << "no crossbow for the dart";
    // The hint is still due at 2.9 seconds and gone at 3.1, which brackets the three seconds.
    m.h.world.run(2.9);
    EXPECT_TRUE(m.active("HUD/HandHints/NeedCrossbowText"));
    m.h.world.run(0.2);
    EXPECT_FALSE(m.active("HUD/HandHints/NeedCrossbowText"));
    EXPECT_TRUE(arrow.active()) << "the dart stays where it lies";
}

namespace {
struct HidingCase {
    const char* button;
    const char* type;
    const char* view;
    const char* standAt;  // a marker beside the place
    Vec3 offset;          // from that marker
    // The name of a bool in her brain, looked up as text so that one loop can serve all six
    // places.
    const char* placeFlag;
    // The body's yaw once he has climbed out, in degrees.
    float leavingYaw;
};
// Where the marker is a standing position the offset is zero. For beds 2 and 3 it is the bed
// itself, so the offset moves him 2.1 to the side and up to standing height.
const HidingCase kHiding[] = {
    {"BedButton1",
     "bedButton",
     "House/Bedroom1/Bed1/UnderBed1",
     "Markers/PlayerStartPos",
     {0, 0, 0},
     "hidingUnderBed1",
     90},
    {"BedButton2",
     "bedButton2",
     "House/Bedroom2/Bed2/UnderBed2",
     "House/Bedroom2/Bed2",
     {2.1f, 1.455f, 0},
     "hidingUnderBed2",
     0},
    {"BedButton3",
     "bedButton3",
     "House/Bedroom3/Bed3/UnderBed3",
     "House/Bedroom3/Bed3",
     {-2.1f, 1.455f, 0},
     "hidingUnderBed3",
     270},
    {"CoffinButton1",
     "coffinButton",
     "House/CellarRoom/CoffinHouse/CoffinView",
     "House/CellarRoom/PlayerCoffinPos",
     {0, 0, 0},
     "hidingInCoffin4",
     0},
    {"CoffinButton2",
     "coffinButtonBackyard",
     "Backyard/CoffinBackyard/CoffinView",
     "Backyard/PlayerCoffinBYPos",
     {0, 0, 0},
     "hidingInCoffinBY",
     0},
    {"CarButton",
     "insideCarButton",
     "House/Garage/Car/CarHead",
     "House/Garage/PlayerCarPos",
     {0, 0, 0},
     "hidingInCar",
     0},
};
}  // namespace

TEST(HandsInTheHouse, EachHidingPlaceShowsItsButtonNearItHidesAndLetsHimOut) {
    for (const HidingCase& c : kHiding) {
        SCOPED_TRACE(c.button);
        // Each place gets its own house, so flags and buttons from the previous one cannot help or
        // disturb it.
        Morning m;
        const std::string button = std::string("HUD/AllBedButtons/") + c.button;
        m.obj("Player").setPosition(m.obj(c.standAt).position() + c.offset);
        m.h.world.run(0.2);
        ASSERT_TRUE(m.active(button)) << "the button shows near the place";

        m.tap(button);
        EXPECT_TRUE(m.h.component<HideButton>(button.c_str()).PlayerHiding);
        EXPECT_FALSE(m.active("Player"));
        EXPECT_TRUE(m.active(c.view));
        // A field that cannot be found reads as empty text and fails here. That gives the same
        // lookup at the end its meaning, where only the value can have changed.
        EXPECT_TRUE(engine::readField(*m.e, c.placeFlag).value_or("") == "true");
        for (const char* off : {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/ActionButtons/DropButtonHolder"})
            EXPECT_FALSE(m.active(off)) << off;
        // His body is inactive while he hides, so the button must stay up without him standing
        // near it.
        m.h.world.run(1);
        EXPECT_TRUE(m.active(button)) << "his way out stays";

        // The same button lets him out; the second tap has to undo what the first did to the body,
        // the view, the controls and the flag.
        m.tap(button);
        EXPECT_FALSE(m.h.component<HideButton>(button.c_str()).PlayerHiding);
        EXPECT_TRUE(m.active("Player"));
        EXPECT_FALSE(m.active(c.view));
        EXPECT_NEAR(m.obj("Player").localEulerAngles().y, c.leavingYaw, 1e-3);
        EXPECT_TRUE(m.active("HUD/JoystickParent"));
        EXPECT_FALSE(engine::readField(*m.e, c.placeFlag).value_or("") == "true");
    }
}

TEST(HandsInTheHouse, SeenDivingUnderTheBedSheLooksAndTheDayEnds) {
    Morning m;
    auto& days = m.h.component<startNewDay>("GameController");
    m.e->setEnabled(true);
    m.obj("VexmorParent").setPosition({6.5f, 0, 6});
    // The chase is set by hand, so the test does not depend on her catching sight of him first.
    // One frame passes with it before he dives.
    m.e->seePlayer = m.e->huntPlayer = m.e->vexmorIsFollow = true;
    m.frame();
    m.tap("HUD/AllBedButtons/BedButton1");
    ASSERT_TRUE(m.e->hidingUnderBed1);
    bool looked = false;
    // At most 900 frames. The flag is read after each single frame, so even a brief look is
    // noticed.
    for (int f = 0; f < 60 * 15 && !looked; ++f) {
        m.frame();
        looked = m.h.component<bedEyes>("House/Bedroom1/Bed1/UnderBed1/BedCam1").lookAtVexmor;
    }
    EXPECT_TRUE(looked) << "she looked under the bed";
    m.h.world.run(kDayEnd);
    EXPECT_EQ(days.daysCounter, 2) << "the under-bed end of the day ran";
}

TEST(HandsInTheHouse, UnseenUnderTheBedSheWalksPast) {
    Morning m;
    auto& days = m.h.component<startNewDay>("GameController");
    m.tap("HUD/AllBedButtons/BedButton1");
    ASSERT_TRUE(m.e->hidingUnderBed1);
    // Woken only once he is hidden, so she has no sighting to follow. She starts from the same
    // spot as in the test above, and being unseen is what changes the outcome.
    m.e->setEnabled(true);
    m.obj("VexmorParent").setPosition({6.5f, 0, 6});
    m.h.world.run(20);
    // Still the first day: twenty seconds with her awake in the room have not ended it.
    EXPECT_EQ(days.daysCounter, 1);
    EXPECT_TRUE(m.h.component<bedButton>("HUD/AllBedButtons/BedButton1").PlayerHiding) << "still under the bed";
    EXPECT_FALSE(m.h.component<bedEyes>("House/Bedroom1/Bed1/UnderBed1/BedCam1").lookAtVexmor);
}
