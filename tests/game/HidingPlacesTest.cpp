// The six hiding places, the bed volumes, the under-bed views and the
// volumes in which the player counts as hidden, each in a small world.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/audio/soundEffects.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/HideButtons.h"
#include "game/player/bedEyes.h"
#include "game/player/bedTrigger.h"
#include "game/registerComponents.h"
#include "tests/game/HandsRoom.h"

using engine::TouchPhase;

namespace {

// Place insets the button's picture by 100 on both axes, so a touch at (150, 150) lands 50 inside
// that corner; change the insets and this value together.
constexpr float kOn = 150;  // inside the hide button's picture

// Walks the capsule to a point with its own moves, as the stick does: a
// capsule set down by code counts as teleported and leaves volumes unseen.
void walkTo(engine::World& world, engine::CharacterController& capsule, engine::Vec3 to) {
    // Thirty moves of 0.02 s each take 0.6 s of world time, slow enough for volumes on the way to
    // notice the capsule.
    constexpr int kSteps = 30;
    for (int i = kSteps; i > 0; --i) {
        // Dividing the distance still left by the steps still left gives equal strides: from x = 6
        // to 0 each one is 0.2, and the last (i = 1) covers whatever remains, so small deviations
        // on the way are made up.
        capsule.move((to - capsule.object().position()) * (1.0f / static_cast<float>(i)));
        world.frame(0.02f);
    }
    // One more frame after the last move, so callers check the world with the capsule already at
    // rest.
    world.frame(0.02f);
}

// This is the local angle: for Place's camera it is measured against its parent View, for a root
// object it equals the world heading.
float yaw(const engine::Object& o) {
    return o.localEulerAngles().y;
}
// Degrees as the engine reads them back, in 0..360.
float normalized(float degrees) {
    // std::fmod keeps the sign of its first argument, so two full turns are added first: -90
    // becomes 630 and then 270. Inputs down to -720 come out non-negative.
    return std::fmod(degrees + 720.0f, 360.0f);
}

// The tests create hide buttons and volumes from their type names through the world's registry,
// which needs the game's components registered with the runtime first.
engine::Runtime::Options gameComponents() {
    engine::Runtime::Options o;
    o.registerComponents = game::registerComponents;
    return o;
}

// A player, the enemy's brain (switched off), a hiding view with its camera,
// a lid, the controls, the sound bank and one hide button.
struct Place {
    // Members are built in declaration order, and later ones use earlier ones: the world comes
    // from the runtime, and the camera takes View as its parent. Keep that order when adding
    // objects.
    engine::Runtime rt{engine::SettingsStore::inMemory(), gameComponents()};
    engine::World& world = rt.world();
    engine::Object& player = *world.createObject("Player");
    EnemyAIVexmor& brain = *world.createObject("VexmorParent")->addComponent<EnemyAIVexmor>();
    engine::Object& view = *world.createObject("View");
    engine::Object& cam = *world.createObject("Cam", &view);
    engine::Object& lid = *world.createObject("Lid");
    engine::Object* button = world.createObject("Button");
    // Stays null until the constructor has created the component named by the caller.
    HideButton* hide = nullptr;

    // These are object names, which the constructor's field table refers to again. The last three
    // are the ones that stay off after he leaves the hiding place.
    static constexpr const char* kControls[] = {"Joystick",       "Crouch",       "DropHolder",     "ShootHolder",
                                                "ShootGunHolder", "PickupButton", "OpenDoorButton", "MittenRing"};

    explicit Place(const std::string& type, const std::string& viewField) {
        player.tag = "Player";
        // 37 degrees matches none of the leaving headings in kPlaces, so the heading check after
        // leaving cannot pass just because nothing turned him.
        player.setLocalEulerAngles({0, 37, 0});
        // With the brain switched off its flags change only when something else writes them, so
        // the tests read what the hide button did.
        brain.setEnabled(false);
        view.setActive(false);
        auto* bank = world.createObject("SoundBank")->addComponent<soundEffects>();
        // Each clip is named after the field that holds it, which lets played() count a sound by
        // that name.
        bank->bedNer = "bedNer";
        bank->bedUpp = "bedUpp";
        bank->inCoffin = "inCoffin";
        bank->OutCoffin = "OutCoffin";
        bank->inCar = "inCar";
        bank->outCar = "outCar";
        auto* picture = button->addComponent<engine::ScreenPicture>();
        picture->insetX = picture->insetY = 100;
        // The registry returns the general component type, hence the cast. The type name must
        // belong to a HideButton, because the result is used below without a null check.
        hide = dynamic_cast<HideButton*>(button->addComponent(world.registry().create(type)));
        // Pairs of field name and text value, written by name because the types differ per place;
        // references are given as object names or paths such as View/Cam. The view's field name
        // comes from the caller, whose string outlives this table.
        const std::pair<const char*, std::string> fields[] = {
            {"player", "Player"},
            {"vexmor", "VexmorParent"},
            {viewField.c_str(), "View"},
            {"underBedCam", "View/Cam"},
            {"joystick", "Joystick"},
            {"crouchButton", "Crouch"},
            {"dropButtonHolder", "DropHolder"},
            {"shootButtonHolder", "ShootHolder"},
            {"shootGunButtonHolder", "ShootGunHolder"},
            {"pickupButton", "PickupButton"},
            {"openDoorButton", "OpenDoorButton"},
            {"mittenRing", "MittenRing"},
            {"soundHolder", "SoundBank"},
            {"hideTexture", "hide"},
            {"UnhideTexture", "unhide"},
            {"button", "Button"},
        };
        // The controls are created before the fields are written, so that the names in the table
        // refer to existing objects.
        for (const char* c : kControls) world.createObject(c);
        for (const auto& [name, value] : fields) {
            std::string why;
            EXPECT_TRUE(engine::writeField(*hide, name, value, why)) << name << ": " << why;
        }
        // Coffins only: the others have no lid to close.
        std::string why;
        // A refusal here is expected for beds and the car, so the result picks the case instead of
        // being checked: only a type with this field gets the closed angle 5 and the open angle
        // 60.
        if (engine::writeField(*hide, "coffinLock", "Lid", why)) {
            engine::writeField(*hide, "lockRotXNer", "5", why);
            engine::writeField(*hide, "lockRotXUpp", "60", why);
        }
        // Gives the button a frame to start in; the tests expect its texture to read "hide" before
        // the first tap.
        frame();
    }
    void frame() { world.frame(engine::World::kHeadlessFrame); }
    // A press and its release each get a frame of their own. Every finger has its own id and
    // touches the same point, so tap(2) lifts two fingers within one frame.
    void tap(int fingers = 1) {
        for (int f = 0; f < fingers; ++f) rt.input().feedTouch(f, TouchPhase::Began, kOn, kOn);
        frame();
        for (int f = 0; f < fingers; ++f) rt.input().feedTouch(f, TouchPhase::Ended, kOn, kOn);
        frame();
    }
    // The lookup has to find switched-off objects too, since most questions here are about
    // controls that have just been hidden. The name must exist, as the result is dereferenced.
    bool active(const char* name) const { return world.findAny(name)->active(); }
    // An unknown field reads as false, just like a cleared flag. A mistyped name therefore shows
    // up only in the checks that expect true.
    bool enemyFlag(const char* name) const { return engine::readField(brain, name).value_or("") == "true"; }
    // Counts over everything played since the runtime was made; the list is not cleared between
    // taps.
    int played(const std::string& clip) {
        int n = 0;
        for (auto& s : rt.nullAudio()->played) n += s.clip == clip;
        return n;
    }
    const std::string& texture() const { return button->getComponent<engine::ScreenPicture>()->texture; }
};

// One row per hiding place: the registered type of its button, the name of the field that takes
// the view, the enemy's flags for the kind and the single place, and what is expected on the way
// in and out. The three beds share a kind flag but have separate place flags.
struct PlaceCase {
    const char* button;
    const char* view;
    const char* kindFlag;
    const char* placeFlag;
    // The first is the camera's local heading on entering, the second the player's heading on
    // leaving. Both are compared through normalized, so -90 stands for 270.
    float entryYaw, leavingYaw;
    bool lid;
    const char* enterClip;
    const char* leaveClip;
};
const PlaceCase kPlaces[] = {
    {"bedButton", "underBed", "playerHidingUnderBed", "hidingUnderBed1", -90, 90, false, "bedNer", "bedUpp"},
    {"bedButton2", "underBed", "playerHidingUnderBed", "hidingUnderBed2", -90, 0, false, "bedNer", "bedUpp"},
    {"bedButton3", "underBed", "playerHidingUnderBed", "hidingUnderBed3", -90, -90, false, "bedNer", "bedUpp"},
    {"coffinButton", "inCoffin", "playerHidingInCoffin", "hidingInCoffin4", -180, 0, true, "inCoffin", "OutCoffin"},
    {"coffinButtonBackyard", "inCoffin", "playerHidingInCoffinBackyard", "hidingInCoffinBY", -180, 0, true, "inCoffin",
     "OutCoffin"},
    {"insideCarButton", "inCoffin", "playerHidingInCar", "hidingInCar", 0, 0, false, "inCar", "outCar"},
};

}  // namespace

TEST(HidingPlaces, ATapHidesAndASecondTapLeavesAtThePlacesHeading) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.button);
        // A new world for each row, so sound counts start at zero and no flag carries over from
        // the place before.
        Place p(c.button, c.view);
        // Set beforehand so that the check after the tap proves hiding clears it.
        p.brain.playerNearVexmor = true;
        EXPECT_EQ(p.texture(), "hide");

        p.tap();
        EXPECT_TRUE(p.hide->PlayerHiding);
        EXPECT_FALSE(p.player.active()) << "the walking player is switched off";
        EXPECT_TRUE(p.view.active()) << "the place's own view takes over";
        EXPECT_NEAR(normalized(yaw(p.cam)), normalized(c.entryYaw), 1e-3);
        EXPECT_TRUE(p.enemyFlag(c.kindFlag));
        EXPECT_TRUE(p.enemyFlag(c.placeFlag));
        EXPECT_FALSE(p.brain.playerNearVexmor);
        for (const char* control : Place::kControls) EXPECT_FALSE(p.active(control)) << control;
        EXPECT_EQ(p.played(c.enterClip), 1);
        EXPECT_EQ(p.texture(), "unhide");
        if (c.lid) {
            EXPECT_NEAR(p.lid.localEulerAngles().x, 5, 1e-3) << "the lid closes";
        }

        p.tap();
        EXPECT_FALSE(p.hide->PlayerHiding);
        EXPECT_TRUE(p.player.active());
        EXPECT_FALSE(p.view.active());
        EXPECT_NEAR(normalized(yaw(p.player)), normalized(c.leavingYaw), 1e-3) << "whatever his heading before";
        EXPECT_FALSE(p.enemyFlag(c.kindFlag));
        EXPECT_FALSE(p.enemyFlag(c.placeFlag));
        for (const char* control : {"Joystick", "Crouch", "DropHolder", "ShootHolder", "ShootGunHolder"})
            EXPECT_TRUE(p.active(control)) << control << " comes back";
        for (const char* control : {"PickupButton", "OpenDoorButton", "MittenRing"})
            EXPECT_FALSE(p.active(control)) << control << " waits for its own component";
        EXPECT_EQ(p.played(c.leaveClip), 1);
        EXPECT_EQ(p.texture(), "hide");
        if (c.lid) {
            EXPECT_NEAR(p.lid.localEulerAngles().x, 60, 1e-3) << "the lid opens";
        }
    }
}

// Each lifted finger counts as a tap of its own, so one frame holds both the entry and the exit.
// The end state alone would look as if nothing had happened; the two sound counts show that both
// halves ran.
TEST(HidingPlaces, TwoFingersLiftedTogetherGoInAndStraightOutAgain) {
    Place p("bedButton", "underBed");
    p.tap(2);
    EXPECT_FALSE(p.hide->PlayerHiding);
    EXPECT_TRUE(p.player.active());
    EXPECT_EQ(p.played("bedNer"), 1);
    EXPECT_EQ(p.played("bedUpp"), 1);
}

TEST(HidingPlaces, LeavingBringsTheTakeButtonBackWhileHeLooksAtAnItem) {
    HandsRoom r;
    r.lookAt(r.lay("ExitKey"));
    engine::Object& car = *r.world.createObject("CarButton", &r.object("HUD"));
    auto* picture = car.addComponent<engine::ScreenPicture>();
    // With insets of 400 and 100 the tap at (450, 150) lands inside the picture.
    picture->insetX = 400;
    picture->insetY = 100;
    auto* hide = dynamic_cast<HideButton*>(car.addComponent(r.world.registry().create("insideCarButton")));
    // Only the player and the two take controls are wired; the other references stay unset, and
    // hiding and leaving must work without them.
    hide->player = r.object("Player").ref();
    hide->pickupButton = r.object("HUD/PickUpButton").ref();
    hide->mittenRing = r.object("HUD/MittenRing").ref();
    auto tapCar = [&] {
        r.rt.input().feedTouch(0, TouchPhase::Began, 450, 150);
        r.frame();
        r.rt.input().feedTouch(0, TouchPhase::Ended, 450, 150);
        r.frame();
    };
    r.frame();
    ASSERT_TRUE(r.active("HUD/PickUpButton"));
    tapCar();
    ASSERT_TRUE(hide->PlayerHiding);
    EXPECT_FALSE(r.active("HUD/PickUpButton"));
    EXPECT_FALSE(r.active("HUD/MittenRing"));
    tapCar();
    ASSERT_FALSE(hide->PlayerHiding);
    // Leaving does not itself bring the take button back; the hands get a further frame with the
    // player active to see the key and show it.
    r.frame();
    EXPECT_TRUE(r.active("HUD/PickUpButton")) << "out of the car, facing the key";
    EXPECT_TRUE(r.active("HUD/MittenRing"));
}

TEST(BedVolume, TheButtonShowsNearTheBedAndStaysWhileHeHidesUnderIt) {
    Place p("bedButton", "underBed");
    p.player.setPosition({6, 1.38f, 0});
    auto* capsule = p.player.addComponent<engine::CharacterController>();
    // Half of 2.76 is 1.38, the height used for the capsule's centre throughout, which puts its
    // foot at y = 0.
    capsule->setHeight(2.76f);
    engine::Object& volume = *p.world.createObject("BedVolume");
    volume.setLocalScale({3, 2, 3});
    volume.addComponent<engine::BoxCollider>()->setTrigger(true);
    auto* near = volume.addComponent<bedTrigger>();
    near->button = p.button->ref();
    // Hidden at the start, so that its appearance can only come from the volume.
    p.button->setActive(false);
    p.frame();

    walkTo(p.world, *capsule, {0, 1.38f, 0});
    ASSERT_TRUE(p.button->active()) << "near the bed";
    p.tap();
    ASSERT_TRUE(p.hide->PlayerHiding);
    p.world.run(1);
    EXPECT_TRUE(p.button->active()) << "switched off inside the volume, he has not left it";
    // Calls the handler directly, to cover an exit reported while the player is switched off.
    near->onTriggerExit(*capsule);
    EXPECT_TRUE(p.button->active()) << "an exit reported while he hides does not take his way out";

    p.tap();
    ASSERT_FALSE(p.hide->PlayerHiding);
    // Now that he no longer hides, walking out must hide the button, which shows the exception
    // applies to hiding alone.
    walkTo(p.world, *capsule, {6, 1.38f, 0});
    EXPECT_FALSE(p.button->active()) << "away from the bed";
}

TEST(BedView, OnceSheFindsHimTheViewTurnsToHerAndTheLookLocks) {
    engine::Runtime rt(engine::SettingsStore::inMemory(), gameComponents());
    engine::World& world = rt.world();
    engine::Object& her = *world.createObject("VexmorParent");
    her.setPosition({0, 0, 10});
    engine::Object& cam = *world.createObject("BedCam1");
    auto* look = cam.addComponent<CameraFollowExample>();
    auto* eyes = cam.addComponent<bedEyes>();
    eyes->vexmor = her.ref();
    eyes->speed = 1;
    world.frame(engine::World::kHeadlessFrame);
    EXPECT_NEAR(normalized(yaw(cam)), 270, 1e-3) << "it starts turned to the side";
    // The test set neither reference: the component found its own object and the look script on
    // it.
    EXPECT_EQ(eyes->playerStop.get(), &cam);
    EXPECT_EQ(eyes->playerStopscript.get(), look);
    EXPECT_TRUE(look->enabled()) << "he looks around freely until she finds him";

    eyes->lookAtVexmor = true;
    world.frame(engine::World::kHeadlessFrame);
    EXPECT_FALSE(look->enabled());
    // The speed is in radians a second, and 57.29578 turns it into degrees. The angle grows from
    // 270 towards 360, the heading of +z where she stands.
    EXPECT_NEAR(normalized(yaw(cam)), 270 + 57.29578f * engine::World::kHeadlessFrame, 0.01)
        << "at most speed x frame time";
    // A quarter turn is about 1.57 radians, so at speed 1 it needs some 1.6 s and three seconds
    // are ample.
    world.run(3);
    EXPECT_NEAR(engine::dot(cam.forward(), {0, 0, 1}), 1, 1e-3) << "in the end it faces her";
}

TEST(HidingVolumes, InsideThePlayerCountsAsHiddenAndTheHoleSaysSo) {
    for (const char* type : {"hideTrigger", "closePrisonDoorSimple"}) {
        SCOPED_TRACE(type);
        engine::Runtime rt(engine::SettingsStore::inMemory(), gameComponents());
        engine::World& world = rt.world();
        auto& brain = *world.createObject("VexmorParent")->addComponent<EnemyAIVexmor>();
        brain.setEnabled(false);
        engine::Object& player = *world.createObject("Player");
        player.tag = "Player";
        player.setPosition({6, 1.38f, 0});
        auto& capsule = *player.addComponent<engine::CharacterController>();
        capsule.setHeight(2.76f);
        engine::Object& volume = *world.createObject("Volume");
        volume.setLocalScale({3, 3, 3});
        volume.addComponent<engine::BoxCollider>()->setTrigger(true);
        // The two types are reached only through their field names, so the general component
        // pointer is enough for both.
        engine::Behaviour* hidden = volume.addComponent(world.registry().create(type));
        std::string why;
        ASSERT_TRUE(engine::writeField(*hidden, "vexmor", "VexmorParent", why));
        world.frame(engine::World::kHeadlessFrame);

        walkTo(world, capsule, {0, 1.38f, 0});
        EXPECT_TRUE(brain.playerHiding);
        // Both volumes mark him hidden, but only hideTrigger also reports the hole, so the
        // expected value follows from the type.
        EXPECT_EQ(brain.playerInHole, std::string(type) == "hideTrigger");
        walkTo(world, capsule, {6, 1.38f, 0});
        EXPECT_FALSE(brain.playerHiding);
        EXPECT_FALSE(brain.playerInHole);
    }
}
