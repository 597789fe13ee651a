// The contextual action buttons and the random item places, on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/registerComponents.h"
#include "tests/game/StandIn.h"

using engine::TouchPhase;

namespace {

// Hands the game's registration function to the runtime, so that its registry can build game
// components from the type names used below.
engine::Runtime::Options gameComponents() {
    engine::Runtime::Options o;
    o.registerComponents = game::registerComponents;
    return o;
}

// A game component of that type name on a new object, its fields set from text.
engine::Behaviour& add(engine::World& world, const std::string& object, const std::string& type,
                       const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    engine::Object* o = world.createObject(object);
    engine::Behaviour* c = o->addComponent(world.registry().create(type));
    for (const auto& [name, value] : fields) {
        std::string why;
        // A misspelt field or unusable value fails the test and reports the reason, but the
        // component is still returned. An ASSERT would not compile here, since it needs a function
        // returning void.
        EXPECT_TRUE(engine::writeField(*c, name, value, why)) << type << "." << name << ": " << why;
    }
    return *c;
}

constexpr float kOn = 150;  // inside every button's picture

}  // namespace

TEST(ActionButtons, EachRaisesItsRequestWhenItsFingerLiftsOrLands) {
    struct Case {
        const char* button;
        // The button's field that names the object to work on. The worker is found there by its
        // type name, and the press shows as the flag set on it.
        const char* holderField;
        const char* workerType;
        const char* flag;
        TouchPhase acts;
    };
    const Case cases[] = {
        {"SeeObjects", "handHolder", "pickUp", "PickUp", TouchPhase::Ended},
        {"dropObjects", "handHolder", "pickUp", "dropObject", TouchPhase::Ended},
        {"placePlankaHole", "handHolder", "pickUp", "placeObject", TouchPhase::Began},
        {"shootArrowButton", "shootHolder", "ShootArrow", "shooting", TouchPhase::Began},
        {"shootGunButton", "shootHolder", "shootGun", "shooting", TouchPhase::Began},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Runtime rt(engine::SettingsStore::inMemory(), gameComponents());
        engine::World& world = rt.world();
        // Carries the worker's type name and one flag, with no pickup or shooting logic behind it,
        // so a raised flag stays up until the test lowers it.
        StandIn& worker = StandIn::on(*world.createObject("Worker"), c.workerType, {c.flag});
        engine::Behaviour& button = add(world, "Button", c.button, {{c.holderField, "Worker"}});
        auto* picture = button.object().addComponent<engine::ScreenPicture>();
        // Moves the picture so that the touch at kOn lands on it.
        picture->insetX = picture->insetY = 100;

        rt.input().feedTouch(0, TouchPhase::Began, kOn, kOn);
        world.frame(engine::World::kHeadlessFrame);
        // Checks both directions: a button that acts on landing has raised its flag by now, and
        // one that acts on lifting must not have done so yet.
        EXPECT_EQ(worker.flags[c.flag], c.acts == TouchPhase::Began) << "as the finger lands";
        rt.input().feedTouch(0, TouchPhase::Ended, kOn, kOn);
        world.frame(engine::World::kHeadlessFrame);
        EXPECT_TRUE(worker.flags[c.flag]) << "by the time it has lifted";
        EXPECT_EQ(rt.nullAudio()->played.size(), 0u) << "no click";

        // Lowers the flag left by the first tap, otherwise the check on the hidden button would
        // see the old request. Both phases are then fed, so either kind of button would give
        // itself away.
        worker.flags[c.flag] = false;
        button.object().setActive(false);
        rt.input().feedTouch(0, TouchPhase::Began, kOn, kOn);
        world.frame(engine::World::kHeadlessFrame);
        rt.input().feedTouch(0, TouchPhase::Ended, kOn, kOn);
        world.frame(engine::World::kHeadlessFrame);
        EXPECT_FALSE(worker.flags[c.flag]) << "a hidden button does nothing";
    }
}

TEST(RandomPlaces, EachChooserSwitchesOnExactlyOneOfItsPlacesAndDrawsEveryOne) {
    struct Case {
        const char* chooser;
        const char* place;
        int places;
    };
    const Case cases[] = {
        {"RandomKeyPlace", "keyPlace", 3}, {"RandomDunkPlace", "dunkPlace", 4}, {"RandomKofotPlace", "kofotPlace", 3}};
    // Enough draws to see every place come up, all made within one world and one frame.
    constexpr int kChoosers = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooser);
        engine::Runtime rt(engine::SettingsStore::inMemory(), gameComponents());
        engine::World& world = rt.world();
        std::vector<engine::Behaviour*> choosers;
        std::vector<std::vector<engine::Object*>> places(kChoosers);
        for (int k = 0; k < kChoosers; ++k) {
            std::vector<std::pair<std::string, std::string>> fields;
            for (int p = 1; p <= c.places; ++p) {
                std::string name = "Place" + std::to_string(k) + "_" + std::to_string(p);
                engine::Object* place = world.createObject(name);
                // Places start switched off, so one that is active after the frame was switched on
                // by its chooser.
                place->setActive(false);
                places[static_cast<std::size_t>(k)].push_back(place);
                // Object fields are written by name, so the names carry the chooser's number:
                // Place3_2 is the second place of chooser 3 and cannot be mistaken for another's.
                fields.emplace_back(c.place + std::to_string(p), name);
            }
            choosers.push_back(&add(world, "Chooser" + std::to_string(k), c.chooser, fields));
        }
        world.frame(engine::World::kHeadlessFrame);

        // Numbers run from 1, so there is one slot more than places and slot 0 stays unused.
        std::vector<int> drawn(static_cast<std::size_t>(c.places) + 1, 0);
        for (int k = 0; k < kChoosers; ++k) {
            // An unreadable number becomes 0, which the range check below refuses. That check has
            // to be an ASSERT, because the number is then used as an index into drawn.
            const int number =
                std::stoi(engine::readField(*choosers[static_cast<std::size_t>(k)], "number").value_or("0"));
            ASSERT_GE(number, 1);
            ASSERT_LE(number, c.places);
            ++drawn[static_cast<std::size_t>(number)];
            for (int p = 1; p <= c.places; ++p)
                EXPECT_EQ(places[static_cast<std::size_t>(k)][static_cast<std::size_t>(p - 1)]->active(), p == number);
        }
        // The bar is half of an even share, in whole numbers: 200 / 3 / 2 = 33 for three places
        // and 200 / 4 / 2 = 25 for four. That leaves a fair draw plenty of room and still catches
        // a place that is hardly ever chosen.
        for (int p = 1; p <= c.places; ++p)
            EXPECT_GT(drawn[static_cast<std::size_t>(p)], kChoosers / c.places / 2) << p;
    }
}
