/*
 * Runs the scene checker on the game's own scenes, which must pass, and on a loaded house with
 * faults planted in it, which must be reported. Faults are planted in the world or in the list of
 * requirements, and the returned messages are searched for the expected text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/physics/Collider.h"
#include "game/sceneRequirements.h"
#include "tests/game/GameFixture.h"
#include "tools/scenecheck/SceneChecker.h"

TEST(SceneCheck, TheGamesScenesPass) {
    for (const char* scene : {"1Menu", "Scene", "EndScene"}) {
        House h(engine::SettingsStore::inMemory());
        std::ostringstream out;
        // Zero means no problem was found; the checker's own report is printed if the test fails.
        EXPECT_EQ(runSceneCheck(h.world, scene, out), 0) << out.str();
    }
}

TEST(SceneCheck, ReportsMissingAndDoubledNamesTagsAndABlockedStart) {
    House h(engine::SettingsStore::inMemory());
    h.load();
    // The loaded scene already has one, so this makes two.
    engine::Object* extra = h.world.createObject("Main Camera");
    (void)extra;
    h.world.findAny("Teddy")->name = "Bear";
    engine::Object* crate = h.world.createObject("Crate");
    // Raised by one metre so that the crate sits in the player's body rather than at his feet.
    crate->setPosition(h.world.findAny("Player")->position() + engine::Vec3{0, 1, 0});
    crate->addComponent<engine::BoxCollider>();
    game::SceneRequirements r = game::sceneRequirements("Scene");
    r.tags.push_back("noSuchTag");
    r.templates.push_back("NoSuchTemplate");
    auto problems = checkScene(h.world, r);
    auto mentions = [&](const std::string& what) {
        return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(mentions("\"Main Camera\" must be unique but occurs 2 times"));
    EXPECT_TRUE(mentions("missing \"Teddy\""));
    EXPECT_TRUE(mentions("no object is tagged \"noSuchTag\""));
    EXPECT_TRUE(mentions("\"Crate\" overlaps the player's start"));
    EXPECT_TRUE(mentions("no template \"NoSuchTemplate\""));
    // Five faults were planted, so one more message would be a false alarm.
    EXPECT_EQ(problems.size(), 5u);
}

TEST(SceneCheck, ReportsWaypointsOffTheMeshOrCutOff) {
    House h(engine::SettingsStore::inMemory());
    h.load();
    auto* a = h.world.createObject("WayA");
    a->setPosition({5, 0, 5});
    auto* b = h.world.createObject("WayB");
    // Same x and z as WayA but 30 metres up, so height alone puts it off the mesh.
    b->setPosition({5, 30, 5});
    game::SceneRequirements r;
    r.waypoints = {"WayA", "WayB"};
    auto problems = checkScene(h.world, r);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"WayB\" is off the navigation mesh"), std::string::npos) << problems[0];
}
