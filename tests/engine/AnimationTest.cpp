/*
 * Checks clip playback by loading a small scene of animated objects, advancing the world by frames
 * or seconds and reading back positions, angles, colours and event counts. The fixture loads the
 * scene and runs one frame before a test body starts, and a test then drives an Animation
 * component by object name. Expected values follow from clip time, so the seconds passed to the
 * world matter as much as the calls made. The last test builds its own runtime and scene file,
 * because it needs a load that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// Receives clip events: a clip names the operation "step", and describe() ties that name to the
// counter.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    const char* typeName() const override { return "StepCounter"; }
    void describe(Fields& f) override { f.method("step", [this] { ++steps; }); }
};

// The runtime is declared before the reference into it, since members are initialised in that
// order.
struct Clips {
    Runtime rt{SettingsStore::inMemory(), options()};
    World& world = rt.world();
    Clips() {
        world.setScenesDirectory(VEXMOR_TEST_SCENES);
        world.loadSceneNow("Clips");
        // One frame has already passed when a test begins, so clips that start with the scene are
        // slightly ahead of the test's own clock.
        world.frame(World::kHeadlessFrame);
    }
    // Dereferences both lookups unchecked, so the name must be an object in the scene that carries
    // an Animation.
    Animation& anim(const char* object) { return *world.findAny(object)->getComponent<Animation>(); }
    static Runtime::Options options() {
        Runtime::Options o;
        // StepCounter has to be registered before the scene loads, because the scene's objects are
        // given their components by then.
        o.registerComponents = [](ComponentRegistry& r) { r.add<StepCounter>(); };
        return o;
    }
};

}  // namespace

TEST(Clips, PlayMovesTheObjectAndItsChildrenAndEndsOnTheLastFrame) {
    Clips c;
    Object* door = c.world.find("Door");
    c.anim("Door").play("Open");
    // Open moves x from 0 to 2 in about a second, so half a second gives about 1. The tolerance
    // covers a frame of difference.
    c.world.run(0.5);
    EXPECT_NEAR(door->localPosition().x, 1, 0.05);
    c.world.run(1);
    EXPECT_FALSE(c.anim("Door").isPlaying("Open"));
    EXPECT_FLOAT_EQ(door->localPosition().x, 2);
    EXPECT_NEAR(door->findChild("Leaf")->localEulerAngles().y, 90, 0.01);
    // Only x is changed; a clip still holding the door would put it back to 2 in the next frames.
    door->setLocalPosition({5, door->localPosition().y, door->localPosition().z});
    c.world.run(0.2);
    EXPECT_FLOAT_EQ(door->localPosition().x, 5) << "an ended clip no longer holds the object";
}

TEST(Clips, AClipOverridesWhatCodeWroteWhilePlaying) {
    Clips c;
    Object* door = c.world.find("Door");
    c.anim("Door").play("Open");
    c.world.run(0.25);
    // Writes a value the clip cannot produce, so a positive x after one more frame must come from
    // the clip.
    door->setLocalPosition({-10, door->localPosition().y, door->localPosition().z});
    c.world.frame(World::kHeadlessFrame);
    EXPECT_GT(door->localPosition().x, 0);
}

TEST(Clips, NegativeSpeedRunsBackToTheFirstFrameAndEndsThere) {
    Clips c;
    Object* door = c.world.find("Door");
    Animation& a = c.anim("Door");
    // At 60 frames a second one frame moves the clip back 50 / 60 = 0.83 s. Starting from its end,
    // the clip of about a second is still playing after one frame and finished soon after.
    a.state("Open")->speed = -50;
    a.play("Open");
    c.world.frame(World::kHeadlessFrame);
    EXPECT_TRUE(a.isPlaying("Open"));
    c.world.run(0.1);
    EXPECT_FALSE(a.isPlaying("Open"));
    EXPECT_FLOAT_EQ(door->localPosition().x, 0);
}

TEST(Clips, PlayingAClipThatIsPlayingKeepsItRunning) {
    Clips c;
    Animation& a = c.anim("Door");
    a.play("Open");
    c.world.run(0.5);
    a.play("Open");
    // The total is 1.05 s, just past the end of the clip. Had the second play() restarted it, only
    // 0.55 s would have passed and it would still be playing.
    c.world.run(0.55);
    EXPECT_FALSE(a.isPlaying("Open")) << "it did not restart";
}

TEST(Clips, EventsCallTheNamedOperationAtTheirTimeEveryLoop) {
    Clips c;
    auto* counter = c.world.find("Head")->getComponent<StepCounter>();
    c.anim("Head").play("Bob");
    // The first step lies at 0.25 s, between the checks at 0.2 and 0.3 s.
    c.world.run(0.2);
    EXPECT_EQ(counter->steps, 0);
    c.world.run(0.1);
    EXPECT_EQ(counter->steps, 1);
    c.world.run(2.0);  // 0.3 .. 2.3 s: steps at 0.75, 1.25, 1.75, 2.25
    EXPECT_EQ(counter->steps, 5);
    EXPECT_TRUE(c.anim("Head").isPlaying("Bob")) << "a looping clip keeps playing";
}

TEST(Clips, CrossFadeBlendsFromOneClipIntoTheOther) {
    Clips c;
    Object* door = c.world.find("Door");
    Animation& a = c.anim("Door");
    a.state("Open")->speed = 0;  // hold the first frame: x = 0, y = 0
    a.state("Lift")->speed = 0;  // hold the first frame of the other: also 0
    a.play("Open");
    a.state("Lift")->time = 0;
    c.world.frame(World::kHeadlessFrame);
    a.state("Lift")->speed = 1;
    // Open stands still at speed 0 and cannot reach its end, so only the finished fade can stop
    // it. At 0.5 s the one-second fade is half done; at 1.1 s it is over.
    a.crossFade("Lift", 1);
    c.world.run(0.5);
    EXPECT_TRUE(a.isPlaying("Open")) << "still fading out";
    EXPECT_GT(door->localPosition().y, 0.3) << "lift has a share";
    EXPECT_LT(door->localPosition().y, 2.0) << "but not yet all of it";
    c.world.run(0.6);
    EXPECT_FALSE(a.isPlaying("Open"));
}

TEST(Clips, ColourTracksFadeTheMaterialAndClampHoldsTheLastFrame) {
    Clips c;
    auto* r = c.world.find("Ghost")->getComponent<Renderer>();
    // No play() call is needed: Fade is already running after the load. Alpha is near 0.5 after
    // one second, and the tolerance takes in the fixture's extra frame.
    c.world.run(1);
    EXPECT_NEAR(r->material.color.a, 0.5, 0.03);
    c.world.run(3);
    EXPECT_FLOAT_EQ(r->material.color.a, 0);
    // Holding the last frame counts as playing, unlike a clip that simply ends.
    EXPECT_TRUE(c.anim("Ghost").isPlaying("Fade"));
}

TEST(Clips, ABadClipIsRefusedWithItsName) {
    Runtime rt(SettingsStore::inMemory());
    auto dir = std::filesystem::temp_directory_path() / "vexmor-bad-clip";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is closed and the file complete by the end of this
    // statement, before the load reads it.
    std::ofstream(dir / "BadClip.json") << R"({"clips": {"Swing": {"tracks": [{"property": "wobble", "keys": []}]}}})";
    rt.world().setScenesDirectory(dir);
    try {
        rt.world().loadSceneNow("BadClip");
        // Reached only if the load did not throw, which would otherwise let the test pass without
        // checking a message.
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("clip \"Swing\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("position, rotation, scale or color"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
