// The hands at the house's locks, mechanisms and puzzles.
#include <gtest/gtest.h>

#include <functional>

#include "game/days/startNewDay.h"
#include "game/items/tavelbitTrigger.h"
#include "tests/game/LockRoom.h"
#include "tests/game/StandIn.h"

using items::Hint;
using items::Item;

namespace {
// The item count doubles as a value that is no item. A case that carries it skips the wrong-item
// half of the loop, and it must not reach hold() or hands.item(), which want a real item.
constexpr Item kNone = items::kItemCount;

// One row of the table: the target's tag, the item it needs, the hint for a wrong item and what
// has to be true afterwards. setup may be null when the target needs no other objects, and it runs
// before the target is made.
struct TargetCase {
    const char* tag;
    Item needs;
    Hint hint;
    const char* lockedSound;  // played with the hint, or nullptr
    // True when the press takes the item out of his hand, as with the melon and the winch handle.
    // A key or a tool stays held.
    bool usedUp;
    std::function<void(LockRoom&)> setup;
    // Runs after the press with the right item, or after the single press of a case that needs
    // none. It is called without a null check, so each row has to supply it.
    std::function<void(LockRoom&, engine::Object& hit)> opened;
};

// Picks an item that is sure to differ from the needed one: the hammer, unless the hammer itself
// is needed. So the safe door is tried with Hammare and the camera with Avbitare.
Item wrongFor(Item needed) {
    return needed == items::Hammare ? items::Avbitare : items::Hammare;
}
// The body is used without a check, so the object must carry a Rigidbody. A kinematic body stays
// where it is put; once the flag is false, gravity and forces move it.
bool kinematic(engine::Object& o) {
    return o.getComponent<engine::Rigidbody>()->isKinematic;
}
// Makes the prop, points the given field of the hands at it and puts a StandIn on it under the
// script's type name. The field is assigned first because the object is then reached through it.
// Flags and operations are listed by name, so a row can ask later which were set or called.
StandIn& standIn(LockRoom& r, engine::ObjectRef& field, const char* name, const char* type,
                 std::vector<std::string> flags, std::vector<std::string> operations = {}) {
    field = r.prop(name);
    return StandIn::on(*field.get(), type, std::move(flags), std::move(operations));
}
// Fetches a StandIn again by object name. It dereferences the result directly, so the name must be
// one that the row's setup gave to standIn().
StandIn& standInOf(LockRoom& r, const char* name) {
    return *r.object(name).getComponent<StandIn>();
}
}  // namespace

// Runs each row through two presses on the same target: a wrong item has to leave everything as it
// was apart from the hint, then the right item has to work. Since the second press follows a
// refusal in the same room, it also shows that the refusal did not spoil the target.
TEST(HouseTargets, EachTargetRefusesTheWrongItemWithItsHintAndWorksWithItsOwn) {
    const TargetCase cases[] = {
        {"safedoor", items::SafeKey, items::NeedsafeKeyText, "safeDoordoorLocked", false, nullptr,
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_EQ(hit.tag, "Untagged");
             EXPECT_EQ(r.played("safeDoorOpen"), 1);
         }},
        {"vapenskopdoor", items::WeaponKey, items::NeedweaponKeyText, "safeDoordoorLocked", false, nullptr,
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_EQ(hit.tag, "Untagged");
             EXPECT_EQ(r.played("vapenDoorOpen"), 1);
         }},
        {"phpadlock", items::PlayhouseKey, items::NeedplayhouseKeyText, nullptr, false,
         [](LockRoom& r) { r.hands.playhouseDoor = r.prop("PlayhouseDoor"); },
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_FALSE(kinematic(hit));
             // The padlock's press also changes a second object, the door behind it, which the
             // hands reach through playhouseDoor. That is why setup has to fill the field before
             // the press.
             EXPECT_EQ(r.object("PlayhouseDoor").tag, "innerdoorClosed");
             EXPECT_EQ(hit.tag, "Untagged");
         }},
        {"sprint2", kNone, items::kHintCount, nullptr, false,
         [](LockRoom& r) {
             // Both flags are listed although only the second should change. With sprint1Bort
             // present and still false, the row shows that the digit in the tag picks the right
             // flag.
             standIn(r, r.hands.prisonDoor, "PrisonDoor", "prisonDoorOpenClose", {"sprint1Bort", "sprint2Bort"});
         },
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_TRUE(standInOf(r, "PrisonDoor").flags["sprint2Bort"]);
             EXPECT_FALSE(standInOf(r, "PrisonDoor").flags["sprint1Bort"]);
             EXPECT_EQ(hit.tag, "Untagged");
         }},
        {"camera", items::Hammare, items::NeedhammerText, nullptr, false,
         [](LockRoom& r) {
             r.hands.kamera = r.prop("Kamera");
             // Starts switched off, so finding it active afterwards can only come from the press.
             r.hands.kameraBroken = r.prop("KameraBroken", false);
             r.hands.kameraSeeTrigger = r.prop("KameraSeeTrigger");
             r.hands.gallerColliders = r.prop("GallerColliders");
         },
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_FALSE(r.active("Kamera"));
             EXPECT_TRUE(r.active("KameraBroken"));
             // This row leaves playerInPrison alone, and the sight trigger and the bar colliders
             // go off within the press itself. With the flag set they wait, as the next test
             // shows.
             EXPECT_FALSE(r.active("KameraSeeTrigger"));
             EXPECT_FALSE(r.active("GallerColliders"));
             EXPECT_EQ(hit.tag, "Untagged");
             EXPECT_EQ(r.played("hitCam"), 1);
         }},
        {"screw2", items::Screwdriver, items::NeedscrewdriverText, nullptr, false,
         [](LockRoom& r) {
             standIn(r, r.hands.skruvPlatta, "Plate", "skruvplatta", {"skruv1", "skruv2"},
                     {"Screw1Bort", "Screw2Bort"});
         },
         [](LockRoom& r, engine::Object& hit) {
             StandIn& plate = standInOf(r, "Plate");
             EXPECT_TRUE(plate.flags["skruv2"]);
             EXPECT_FALSE(plate.flags["skruv1"]);
             EXPECT_EQ(plate.calls["Screw2Bort"], 1) << "the plate runs its own screw routine";
             EXPECT_EQ(hit.tag, "Untagged");
         }},
        {"screwout3", items::Screwdriver, items::NeedscrewdriverText, nullptr, false,
         [](LockRoom& r) {
             // All four flags are listed so that a neighbour can be checked, but just the one
             // routine this tag should start.
             standIn(r, r.hands.skruvPlattaOutside, "PlateOutside", "skruvplattaOutside",
                     {"skruv1", "skruv2", "skruv3", "skruv4"}, {"Screw3Bort"});
         },
         [](LockRoom& r, engine::Object& hit) {
             StandIn& plate = standInOf(r, "PlateOutside");
             EXPECT_TRUE(plate.flags["skruv3"]);
             EXPECT_FALSE(plate.flags["skruv4"]);
             EXPECT_EQ(plate.calls["Screw3Bort"], 1);
             EXPECT_EQ(hit.tag, "Untagged");
         }},
        {"bluekabelvind", items::Avbitare, items::NeedAvbitarTongText, nullptr, false,
         [](LockRoom& r) {
             r.hands.KabelVind = r.prop("KabelVind");
             r.hands.fanCollider = r.prop("FanCollider");
             r.hands.avklipptKabelVind = r.prop("CutCableAttic", false);
         },
         [](LockRoom& r, engine::Object&) {
             EXPECT_FALSE(r.active("FanCollider"));
             EXPECT_TRUE(r.active("CutCableAttic"));
             // The cable itself may take until the next frame to leave the world, so a frame is
             // run before it is looked up. The two checks above need no such wait.
             r.frame();
             EXPECT_EQ(r.world.find("KabelVind"), nullptr);
         }},
        {"plankavind", items::Hammare, items::NeedhammerText, nullptr, false, nullptr,
         [](LockRoom& r, engine::Object& hit) {
             // The plank was kinematic during the refused press, so a false here means that the
             // hammer let it go and it can fall.
             EXPECT_FALSE(kinematic(hit));
             EXPECT_EQ(hit.tag, "plankawalk") << "the fallen plank can be taken";
             EXPECT_EQ(r.played("taBortPlanka"), 1);
         }},
        {"giljocutarea", items::Melon, items::cutThingsHereText, nullptr, true,
         [](LockRoom& r) {
             r.hands.giljoCutArea = r.prop("CutArea");
             r.hands.melonInPlace = r.prop("MelonInPlace", false);
             standIn(r, r.hands.giljotin, "Giljotin", "giljotinTrigger", {"meloninPlace"});
         },
         [](LockRoom& r, engine::Object&) {
             EXPECT_FALSE(r.active("CutArea"));
             EXPECT_TRUE(r.active("MelonInPlace"));
             // The guillotine learns of the melon through this flag on its own script. Showing the
             // melon in place would not be enough for it.
             EXPECT_TRUE(standInOf(r, "Giljotin").flags["meloninPlace"]);
         }},
        {"brunn", items::Brunnsvev, items::NeedWinchhandleText, nullptr, true,
         [](LockRoom& r) {
             r.hands.brunnsvevInPlace = r.prop("HandleInPlace", false);
             standIn(r, r.hands.brunnsvevsHolder, "Winch", "playerVevar", {"vevInPlace"});
         },
         [](LockRoom& r, engine::Object& hit) {
             EXPECT_TRUE(r.active("HandleInPlace"));
             EXPECT_TRUE(standInOf(r, "Winch").flags["vevInPlace"]);
             EXPECT_FALSE(hit.getComponent<engine::Collider>()->enabled()) << "the well stops being a target";
         }},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new room for each row. The sound counts and the count of hints are compared with exact
        // numbers, so nothing may carry over from the row before.
        LockRoom r;
        if (c.setup) c.setup(r);
        engine::Object& hit = r.target("Target", c.tag, true);
        // A target that needs no item cannot be refused, so such a row goes straight to the
        // working press.
        if (c.needs != kNone) {
            r.hold(wrongFor(c.needs));
            r.press(hit);
            EXPECT_TRUE(r.hintOn(c.hint));
            // One hint in all: the right one is on and no other was switched on beside it.
            EXPECT_EQ(r.hintsOn(), 1);
            // Tag and body are unchanged after the refusal, which keeps the target ready for the
            // second press.
            EXPECT_EQ(hit.tag, c.tag);
            EXPECT_TRUE(kinematic(hit));
            if (c.lockedSound) {
                EXPECT_EQ(r.played(c.lockedSound), 1);
            }
            // Cleared directly on the item instead of dropping it through the game's controls, so
            // that the second press is made with just the right item marked as held.
            r.hands.item(wrongFor(c.needs)).held = false;
            r.hold(c.needs);
        }
        r.press(hit);
        if (c.needs != kNone) {
            // For the safe key usedUp is false, so held must still be true; for the melon it is
            // true, so held must be false.
            EXPECT_EQ(r.hands.item(c.needs).held, !c.usedUp);
            if (c.usedUp) {
                // With the hand empty there is nothing to drop, so the button and the ring have to
                // go along with the item.
                EXPECT_FALSE(r.active("HUD/DropButtonHolder/DropObjectButton"));
                EXPECT_FALSE(r.active("HUD/MittenRing"));
            }
        }
        // Comes last because a row may step the world on, and the checks above are about the state
        // right after the press.
        c.opened(r, hit);
    }
}

// Smashing the camera has two parts: the broken model and the tag change at once, while the sight
// trigger and the bar colliders wait for playerInPrison to turn false.
TEST(HouseTargets, ACameraSmashedFromInsideTheCellSwitchesItsSightOffOnceHeIsOut) {
    LockRoom r;
    r.hands.kamera = r.prop("Kamera");
    r.hands.kameraBroken = r.prop("KameraBroken", false);
    r.hands.kameraSeeTrigger = r.prop("KameraSeeTrigger");
    r.hands.gallerColliders = r.prop("GallerColliders");
    engine::Object& camera = r.target("Camera", "camera");
    // Has to be set before the press, since the press then leaves the two objects on.
    r.hands.playerInPrison = true;
    r.hold(items::Hammare);
    r.press(camera);
    EXPECT_TRUE(r.active("KameraBroken"));
    EXPECT_EQ(camera.tag, "Untagged");
    // A frame passes with him still inside, to show that the switch-off waits for him and not
    // merely for the next frame.
    r.frame();
    EXPECT_TRUE(r.active("KameraSeeTrigger")) << "he is still inside";
    EXPECT_TRUE(r.active("GallerColliders"));
    r.hands.playerInPrison = false;
    // No second press is made: an ordinary frame notices that he is out and finishes the job.
    r.frame();
    EXPECT_FALSE(r.active("KameraSeeTrigger"));
    EXPECT_FALSE(r.active("GallerColliders"));
}

TEST(HouseTargets, TheFanCableIsCutOnce) {
    LockRoom r;
    r.hands.KabelVind = r.prop("KabelVind");
    r.hands.fanCollider = r.prop("FanCollider");
    r.hands.avklipptKabelVind = r.prop("CutCableAttic", false);
    engine::Object& socket = r.target("FanSocket", "bluekabelvind");
    r.hold(items::Avbitare);
    r.press(socket);
    // Switched off by hand so that a second cut would give itself away by switching it on again.
    // The sound count of one covers both presses.
    r.object("CutCableAttic").setActive(false);
    r.press(socket);
    EXPECT_EQ(r.played("klippKabel"), 1);
    EXPECT_FALSE(r.active("CutCableAttic")) << "the second cut does nothing";
}

// Each order is played in its own room. The first wheel must be taken and leave the target open
// for the other; the second wheel closes it.
TEST(HouseTargets, TheHatchOpensWhenTheSecondCogwheelIsInEitherOrder) {
    for (bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst ? "cogwheel 2 first" : "cogwheel 1 first");
        LockRoom r;
        r.hands.kugg1inPlace = r.prop("Kugg1InPlace", false);
        r.hands.kugg2inPlace = r.prop("Kugg2InPlace", false);
        r.hands.playHouseLucka = r.prop("Lucka");
        engine::Object& wheel = r.target("StortKugg", "stortkugg");
        // Neither wheel is in his hand, so the press gives a hint. It must not count as a placed
        // wheel.
        r.hold(items::Avbitare);
        r.press(wheel);
        EXPECT_TRUE(r.hintOn(items::SomethingMissingHereText));
        r.hands.item(items::Avbitare).held = false;
        // With secondFirst true, first is Kugg2 and second is Kugg1; otherwise the other way
        // round.
        const Item first = secondFirst ? items::Kugg2 : items::Kugg1;
        const Item second = secondFirst ? items::Kugg1 : items::Kugg2;
        r.hold(first);
        r.press(wheel);
        EXPECT_FALSE(r.hands.item(first).held);
        // The tag has to survive the first wheel, or the second one could not be placed.
        EXPECT_EQ(wheel.tag, "stortkugg");
        r.hold(second);
        r.press(wheel);
        EXPECT_TRUE(r.active("Kugg1InPlace"));
        EXPECT_TRUE(r.active("Kugg2InPlace"));
        EXPECT_TRUE(r.hands.kugg1OK && r.hands.kugg2OK);
        EXPECT_EQ(wheel.tag, "Untagged");
        // One sound for each wheel placed; the refused press at the start adds none.
        EXPECT_EQ(r.played("placebrunnsvev"), 2);
    }
}

TEST(HouseTargets, TheLockedCellDoorOffersNoButtonAndSwallowsThePress) {
    LockRoom r;
    engine::Object& door = r.target("PrisonDoor", "prisondoorlocked");
    r.lookAt(door);
    // The press is set straight on the hands because there is no button to tap at this door. The
    // frame has to clear it even though nothing is done, so that it cannot carry over to a later
    // target.
    r.hands.PickUp = true;
    r.frame();
    EXPECT_FALSE(r.hands.PickUp);
    EXPECT_FALSE(r.active("HUD/MittenRing"));
    EXPECT_FALSE(r.active("HUD/PickUpButton"));
}

TEST(HouseTargets, TheFrameAsksForItsPiecesUntilThePictureIsWhole) {
    LockRoom r;
    engine::Object& controller = r.object("GameController");
    auto* days = controller.addComponent<startNewDay>();
    days->setEnabled(false);  // only its flags are read here
    engine::Object& frame = r.target("Tavla", "tavelbitar");
    r.press(frame);
    EXPECT_TRUE(r.hintOn(items::missinTavelbitarText));
    EXPECT_TRUE(r.active("HUD/PickUpButton"));
    // Set by hand in place of laying the pieces one by one. From then on the frame offers neither
    // button nor ring.
    days->allaTavelbitarOnPlace = true;
    r.press(frame);
    EXPECT_FALSE(r.active("HUD/PickUpButton"));
    EXPECT_FALSE(r.active("HUD/MittenRing"));
}

TEST(HouseTargets, WalkingIntoTheFramesVolumeWithAPiecePlacesItWithoutAPress) {
    LockRoom r;
    engine::Object& controller = r.object("GameController");
    auto* days = controller.addComponent<startNewDay>();
    days->setEnabled(false);
    engine::Object* volume = r.world.createObject("TavelbitVolume");
    // Placed right on the player, so he stands in the volume from the first frame and need not
    // walk.
    volume->setPosition(r.object("Player").position());
    volume->addComponent<engine::BoxCollider>()->setTrigger(true);
    auto* trigger = volume->addComponent<tavelbitTrigger>();
    // The trigger gets two references: the player, whose hands tell which piece is held, and the
    // controller, whose startNewDay keeps the flags of the pieces.
    trigger->checkTavelbitar = r.object("Player").ref();
    trigger->checkTavla = controller.ref();
    trigger->tb3Ram = r.prop("Tb3Ram", false);
    trigger->tb3Hand = r.hands.item(items::Tb3).hand;
    // A frame with empty hands comes first, so that the piece seen later cannot be put down to
    // merely standing there.
    r.frame();
    EXPECT_FALSE(r.active("Tb3Ram")) << "empty hands place nothing";
    // He takes the piece when already inside, so placing it must not depend on the moment of
    // entering.
    r.hold(items::Tb3);
    r.frame();
    r.frame();
    EXPECT_FALSE(r.hands.item(items::Tb3).held);
    EXPECT_TRUE(days->tavelbit3);
    // Another piece's flag stays false, which shows that placing piece 3 marks its own flag.
    EXPECT_FALSE(days->tavelbit1);
    EXPECT_TRUE(r.active("Tb3Ram"));
    EXPECT_FALSE(r.hands.item(items::Tb3).hand->active());
}
