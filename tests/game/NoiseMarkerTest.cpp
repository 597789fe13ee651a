/*
 * Checks what a new noise does to the markers already in the world, and how hearing a noise
 * changes the enemy's search state. The marker tests seed a small room with at most one old
 * marker, call placeNoiseMarker for a fixed spot, let simulated time pass and then count markers
 * by name. The return value says whether a new marker was placed, and the counts show what became
 * of the old one. One test uses the whole house instead, where the enemy's own brain has to let go
 * of the marker.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/enemy/NoiseMarker.h"
#include "tests/game/GameFixture.h"
#include "tests/game/NoiseRoom.h"

using engine::Vec3;

namespace {

// Where a noise happens; nothing else.
class Spot : public engine::Behaviour {
public:
    const char* typeName() const override { return "Spot"; }
};

enum class Before { Current, OnlyPrevious, None };

const char* show(Before b) {
    switch (b) {
        case Before::Current:
            return "a current marker";
        case Before::OnlyPrevious:
            return "only a previous marker";
        case Before::None:
            return "no marker";
    }
    return "";
}

struct Room : NoiseRoom {
    Spot& spot = *world.createObject("Spot")->addComponent<Spot>();
    int current() const { return world.count(noiseMarker::kCurrent); }
    int previous() const { return world.count(noiseMarker::kPrevious); }
    bool noise(MarkerProtocol p) { return placeNoiseMarker(spot, {"TempNavObjects"}, p); }
};

}  // namespace

TEST(NoiseMarker, EachProtocolReplacesOrRemovesTheMarkersAsItsTableSays) {
    struct Case {
        MarkerProtocol protocol;
        Before before;
        // The expected return value, which also decides whether one current marker or none is
        // counted afterwards.
        bool placed;
        // The two times bracket the removal of a retired marker: A with a current marker expects 1
        // at 0.4 s and 0 at 0.6 s, while C still expects 1 at 0.6 s.
        int previousAt0_4, previousAt0_6;  // seconds after the noise
    };
    // With only a previous marker around, A places a new one, but B and C return false and leave
    // no marker at all.
    const Case cases[] = {
        {MarkerProtocol::A, Before::Current, true, 1, 0},       {MarkerProtocol::A, Before::OnlyPrevious, true, 0, 0},
        {MarkerProtocol::A, Before::None, true, 0, 0},          {MarkerProtocol::B, Before::Current, true, 1, 0},
        {MarkerProtocol::B, Before::OnlyPrevious, false, 0, 0}, {MarkerProtocol::B, Before::None, true, 0, 0},
        {MarkerProtocol::C, Before::Current, true, 1, 1},       {MarkerProtocol::C, Before::OnlyPrevious, false, 0, 0},
        {MarkerProtocol::C, Before::None, true, 0, 0},
    };
    for (const Case& c : cases) {
        // The letter is picked by the enum's number, so A, B and C must keep the values 0, 1 and
        // 2.
        SCOPED_TRACE(testing::Message() << "protocol "
                                        << "ABC"[static_cast<int>(c.protocol)] << " with " << show(c.before));
        Room r;
        r.spot.object().setPosition({2, 0.5f, -1});
        // A reference to the object itself, not its name, lets the test follow the marker through
        // its renaming. It stays empty when there was no marker before.
        engine::ObjectRef old;
        if (c.before == Before::Current) old = r.marker(noiseMarker::kCurrent, {5, 0, 5}).ref();
        if (c.before == Before::OnlyPrevious) old = r.marker(noiseMarker::kPrevious, {5, 0, 5}).ref();

        EXPECT_EQ(r.noise(c.protocol), c.placed);
        r.world.run(0.4);
        EXPECT_EQ(r.current(), c.placed ? 1 : 0);
        EXPECT_EQ(r.previous(), c.previousAt0_4);
        if (c.placed) {
            EXPECT_EQ(r.world.find(noiseMarker::kCurrent)->position(), (Vec3{2, 0.5f, -1}));
        }
        // Only here is the old marker expected to be alive still, so only here may it be
        // dereferenced.
        if (c.before == Before::Current && c.previousAt0_4 == 1) {
            EXPECT_EQ(old->name, noiseMarker::kPrevious) << "the old marker itself takes the previous name";
        }
        r.world.run(0.2);
        EXPECT_EQ(r.current(), c.placed ? 1 : 0);
        EXPECT_EQ(r.previous(), c.previousAt0_6);
    }
}

TEST(NoiseMarker, AMarkerRemovedEarlierInTheFrameNoLongerCounts) {
    Room r;
    r.marker(noiseMarker::kPrevious);
    // No frame may run between these two calls. The first removes the only marker, and the second
    // must already take B's "no marker" row and return true, although the removal happened in the
    // same frame.
    EXPECT_FALSE(r.noise(MarkerProtocol::B)) << "the lone previous marker is only removed";
    EXPECT_TRUE(r.noise(MarkerProtocol::B)) << "a second noise in the same frame finds no marker at all";
    r.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(r.current(), 1);
    EXPECT_EQ(r.previous(), 0);
}

TEST(NoiseMarker, AMissingTemplatePlacesNothingAndStillRetiresTheOldMarker) {
    Room r;
    // Starting with a current marker gives the final zero its meaning: the old one lost its name
    // although nothing took its place.
    r.marker(noiseMarker::kCurrent);
    EXPECT_FALSE(placeNoiseMarker(r.spot, {"NoSuchTemplate"}, MarkerProtocol::A));
    EXPECT_FALSE(placeNoiseMarker(r.spot, {}, MarkerProtocol::C));
    r.world.run(0.6);
    EXPECT_EQ(r.current(), 0);
}

// She runs at a noise for as long as it takes: the marker waits for her,
// and goes when she draws a new waypoint with nothing left to hear.
TEST(NoiseMarker, TheHousesMarkerWaitsUntilSheHasNothingLeftToHear) {
    House h(engine::SettingsStore::inMemory());
    h.load();
    h.world.instantiate({"TempNavObjects"}, {8, 0, 5}, {});
    h.world.run(10);
    EXPECT_EQ(h.world.count(noiseMarker::kCurrent), 1);
    auto& brain = h.component<EnemyAIVexmor>("VexmorParent");
    // Clearing the flag and calling newNav directly produces the moment when she picks a waypoint
    // with nothing to hear, without waiting for her to reach it.
    brain.vexmorHearObject = false;
    brain.newNav();
    h.world.run(0.1);
    EXPECT_EQ(h.world.count(noiseMarker::kCurrent), 0);
}

TEST(Hearing, ANoiseEndsTheSearchAndOnlySomeNoisesRestartItsTimer) {
    for (SearchTimer timer : {SearchTimer::Reset, SearchTimer::Keep}) {
        NoiseRoom r;
        EnemyAIVexmor& brain = r.brain();
        // The starting values are the opposite of what is expected, so the checks prove a change.
        // Only the timer depends on the argument: 6.5 becomes 0 with Reset and stays 6.5 with
        // Keep.
        brain.startTimerSearch = brain.VexmorSearching = true;
        brain.timerSearch = 6.5f;
        hearNoise(r.object("VexmorParent").ref(), timer);
        EXPECT_TRUE(brain.vexmorHearObject);
        EXPECT_FALSE(brain.startTimerSearch);
        EXPECT_FALSE(brain.VexmorSearching);
        EXPECT_FLOAT_EQ(brain.timerSearch, timer == SearchTimer::Reset ? 0 : 6.5f);
    }
    hearNoise({}, SearchTimer::Reset);  // no enemy: nothing to tell
}
