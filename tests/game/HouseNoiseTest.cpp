// The noise sources as the house places them: furniture that falls, the
// creaking floors, the bell and the security camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/OneShotSounds.h"
#include "game/days/endDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/NoiseMarker.h"
#include "game/enemy/VexmorHear.h"
#include "game/world/cameraSeeTrigger.h"
#include "game/world/objectFallFloor.h"
#include "tests/game/GameFixture.h"

using engine::Vec3;

namespace {

// The House base is built first, so its runtime exists when the audio reference is bound, and only
// then does the constructor body load the house. Settings are kept in memory, so each test starts
// without settings stored by another one.
struct LoadedHouse : House {
    engine::NullAudio& audio = *rt.nullAudio();
    LoadedHouse() : House(engine::SettingsStore::inMemory()) { load(); }

    // Throws instead of handing back a null pointer, so a mistyped name or path fails the test
    // with that name in the message.
    engine::Object& object(const std::string& nameOrPath) const {
        engine::Object* o = world.findAny(nameOrPath);
        if (!o) throw std::runtime_error("no object " + nameOrPath);
        return *o;
    }
    EnemyAIVexmor& brain() { return component<EnemyAIVexmor>("VexmorParent"); }
    // Sounds of this clip played through the source on this object.
    int playedFrom(const std::string& path, const std::string& clip) const {
        // Both the clip and the source path must match, so the same clip played from another
        // object is not counted. Each comparison adds 0 or 1.
        int n = 0;
        for (auto& s : audio.played) n += s.clip == clip && s.source == path;
        return n;
    }
    int markers() const { return world.count(noiseMarker::kCurrent); }
    // Needs a current marker in the world, because the result of the search is dereferenced
    // unchecked. Check markers() first.
    engine::Vec3 markerAt() const { return world.find(noiseMarker::kCurrent)->position(); }
    // The player steps in: switched on if still in bed, then put there.
    void playerTo(const std::string& path) {
        // The player ends up 0.4 below the position of the named object, and the 0.1 s run lets
        // the world react to the move before the test looks at the result.
        engine::Object& player = object("Player");
        player.setActive(true);
        player.setPosition(object(path).position() - Vec3{0, 0.4f, 0});
        world.run(0.1);
    }
    void playerAway() {
        // A fixed spot away from the triggers under test. Going here first makes the next playerTo
        // count as a new entry.
        object("Player").setPosition({3.75f, kStand, 2.25f});
        world.run(0.1);
    }
};

}  // namespace

TEST(HouseNoise, FurnitureKnockedOverIsHeardOnceAndLeftForTheTidyUp) {
    // settleSeconds is waited on top of the first second after the drop. frozenAtOnce tells
    // whether the body must already be kinematic after that first second or only once it has
    // settled.
    struct Case {
        const char* piece;
        const char* crash;
        double settleSeconds;
        bool frozenAtOnce;
    };
    for (Case c : {Case{"LjusstakeHall", "crashWood", 3, false}, Case{"LampaVR", "crashVase", 5, true},
                   Case{"Blomkruka", "crashVase", 3, true}}) {
        SCOPED_TRACE(c.piece);
        LoadedHouse h;
        engine::Object& piece = h.object(c.piece);
        // Built while the piece still has its first name. The name later ends in "(Clone)", yet
        // the crash is still looked up under this first path.
        std::string trigger = piece.path() + "/FallTrigger";
        // Dropped from a height of 2.25, so the marker is expected on the floor below, within 0.5
        // of (12, 0, 7.5), and not at the height where the fall began.
        piece.setPosition({12, 2.25f, 7.5f});
        h.world.run(1);
        EXPECT_EQ(h.playedFrom(trigger, c.crash), 1);
        EXPECT_EQ(h.markers(), 1);
        EXPECT_LT(engine::distance(h.markerAt(), {12, 0, 7.5f}), 0.5f);
        EXPECT_TRUE(h.brain().vexmorHearObject);
        EXPECT_EQ(piece.getComponent<engine::Rigidbody>()->isKinematic, c.frozenAtOnce);
        EXPECT_TRUE(h.component<objectFallFloor>(trigger.c_str()).touchGround);

        // LampaVR is looked at after 1 + 5 = 6 seconds in all, the other two pieces after 1 + 3 =
        // 4. LjusstakeHall, still loose after the first second, must have been frozen by then.
        h.world.run(c.settleSeconds);
        EXPECT_EQ(piece.name, std::string(c.piece) + "(Clone)");
        EXPECT_TRUE(piece.getComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_EQ(h.playedFrom(trigger, c.crash), 1) << "however it bounced";
    }
}

TEST(HouseNoise, EveryCreakingFloorZoneCreaksForTheEnemyWithItsOwnSound) {
    LoadedHouse h;
    int zones = 0;
    for (const char* group : {"House/KnarrandeGolv", "House/KnarrandeGolvExtreme"})
        for (engine::Object* zone : h.object(group).children()) {
            SCOPED_TRACE(zone->path());
            auto* hear = zone->getComponent<VexmorHear>();
            // A fatal check, since the lines below dereference the component.
            ASSERT_NE(hear, nullptr);
            EXPECT_EQ(hear->spawnObject.name, "TempNavObjects");
            EXPECT_EQ(hear->PlayerLjud, zone->getComponent<engine::AudioSource>()->clip);
            ++zones;
        }
    // Without this the test would pass with nothing checked if both groups had no children.
    EXPECT_GT(zones, 0);
}

TEST(HouseNoise, StepIntoACreakingFloorAndTheEnemyHearsItWithoutRestartingHerSearchTimer) {
    LoadedHouse h;  // Normal: the normal set of creaking floors is on
    h.world.run(0.1);
    ASSERT_TRUE(h.object("House/KnarrandeGolv").active());
    EnemyAIVexmor& brain = h.brain();
    // Puts the enemy in the middle of a search with the timer at 3, so the effect of the creak can
    // be told apart: it must clear both search flags but leave the timer value alone.
    brain.startTimerSearch = brain.VexmorSearching = true;
    brain.timerSearch = 3;
    h.playerTo("House/KnarrandeGolv/CreakHall");
    EXPECT_EQ(h.playedFrom("House/KnarrandeGolv/CreakHall", "creak1"), 1);
    ASSERT_EQ(h.markers(), 1);
    // The marker stands exactly at the zone's own position, not at the player's, which is 0.4
    // lower.
    EXPECT_EQ(h.markerAt(), h.object("House/KnarrandeGolv/CreakHall").position());
    EXPECT_TRUE(brain.vexmorHearObject);
    EXPECT_FALSE(brain.startTimerSearch);
    EXPECT_FALSE(brain.VexmorSearching);
    EXPECT_FLOAT_EQ(brain.timerSearch, 3);

    // The creak answers to an entry, so the player has to leave before a second one can sound. The
    // new marker then takes over as the current one, which keeps that count at 1.
    h.playerAway();
    h.playerTo("House/KnarrandeGolv/CreakHall");
    EXPECT_EQ(h.playedFrom("House/KnarrandeGolv/CreakHall", "creak1"), 2);
    EXPECT_EQ(h.markers(), 1);
    EXPECT_EQ(h.world.count(noiseMarker::kPrevious), 1) << "a creak leaves the marker it replaced";
}

TEST(HouseNoise, WalkingIntoTheBellRingsItAndTheEnemyHearsIt) {
    LoadedHouse h;
    h.brain().timerSearch = 2;
    // The trigger and the bell are separate objects. The player touches KlockaTrigger, the sound
    // and the animation belong to Klocka, and the marker appears at the trigger.
    h.playerTo("Backyard/Playhouse/KlockaTrigger");
    EXPECT_EQ(h.playedFrom("Backyard/Playhouse/Klocka", "bell"), 1);
    EXPECT_TRUE(h.component<engine::Animation>("Backyard/Playhouse/Klocka").isPlaying("Klocka"));
    // The ringing request is already down again while the animation is still playing.
    EXPECT_FALSE(h.component<klockaRinger>("Backyard/Playhouse/Klocka").startKlock);
    ASSERT_EQ(h.markers(), 1);
    EXPECT_EQ(h.markerAt(), h.object("Backyard/Playhouse/KlockaTrigger").position());
    EXPECT_TRUE(h.brain().vexmorHearObject);
    EXPECT_FLOAT_EQ(h.brain().timerSearch, 2);
}

namespace {
const char* const kCamera = "House/PrisonCell/KameraSeeTrigger";
// Used with 1 to 4; for example, 3 gives a path ending in NoiceObject3. The spelling belongs to
// the object names in the house and has to stay.
std::string noiseMaker(int i) {
    return "House/PrisonCell/PrisonNoise/NoiceObject" + std::to_string(i);
}
}  // namespace

TEST(HouseNoise, TheCameraLocksThePlayerInOnceAndCallsTheEnemyWithFourNoisesFifteenSecondsApart) {
    LoadedHouse h;
    // Taken before her object is switched off. The camera must set the prison and hiding flags on
    // her even while she is inactive.
    EnemyAIVexmor& brain = h.brain();
    // She is kept out of it: at the cell door she would switch the noise makers off.
    h.object("VexmorParent").setActive(false);
    // Read before the player is moved, so the 0.1 s spent inside playerTo counts towards the times
    // below.
    double caught = h.world.time().time;
    h.playerTo(kCamera);
    auto& camera = h.component<cameraSeeTrigger>(kCamera);
    EXPECT_TRUE(camera.camSee);
    EXPECT_TRUE(camera.camActivated);
    EXPECT_TRUE(camera.doorClosed);
    EXPECT_TRUE(brain.playerInPrison);
    EXPECT_TRUE(brain.playerHiding);
    EXPECT_TRUE(h.object("House/PrisonCell/PrisonDoorTrigger").active());
    EXPECT_TRUE(h.component<engine::Animation>("House/PrisonCell/prisonDoor").isPlaying("prisondoorClose"));
    for (const char* plank : {"House/Attic/PlankaVind", "House/Attic/PlankaVind2", "House/Attic/PlankaVind3"})
        EXPECT_FALSE(h.object(plank).activeSelf()) << plank;

    // Converts a time since the catch into the time still left to run, so the steps taken in
    // between do not add up to a drift. Calls must go forward in time.
    auto runUntil = [&](double secondsAfterCatch) { h.world.run(caught + secondsAfterCatch - h.world.time().time); };
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(noiseMaker(i));
        engine::Object& maker = h.object(noiseMaker(i));
        // Remembered before the wait because the maker drops once it is on. Its marker is expected
        // about 1.2 below this point.
        Vec3 where = maker.position();
        // Gives 0, 15, 30 and 45 seconds. The second maker, for instance, must still be off at
        // 14.7 and have been heard by 16. The first is on from the catch, so it has no check
        // beforehand.
        double switchedOnAt = 15.0 * (i - 1);
        if (i > 1) {
            runUntil(switchedOnAt - 0.3);
            EXPECT_FALSE(maker.activeSelf());
        }
        runUntil(switchedOnAt + 1);
        EXPECT_TRUE(maker.active());
        ASSERT_EQ(h.markers(), 1) << "it dropped and the enemy heard it";
        EXPECT_LT(engine::distance(h.markerAt(), where - Vec3{0, 1.2f, 0}), 0.45f);
    }

    // Her return to the camera is what clears playerInPrison. That gives the second visit below a
    // cleared flag, which would show a repeated catch.
    h.object("VexmorParent").setActive(true);
    h.object("VexmorParent").setPosition(h.object(kCamera).position() - Vec3{0, 0.9f, 0});
    h.world.run(0.1);
    EXPECT_FALSE(brain.playerInPrison) << "she passed the camera";

    h.playerAway();
    h.playerTo(kCamera);
    EXPECT_FALSE(brain.playerInPrison) << "the camera catches the player only once";
}

TEST(HouseNoise, TheCamerasNoiseSequenceStopsWhenTheDayEnds) {
    LoadedHouse h;
    h.object("VexmorParent").setActive(false);  // the day ends by the end of day alone
    h.playerTo(kCamera);
    // About 20 seconds after the catch the second maker, due at 15, is on and the third, due at
    // 30, is not, so the day ends in the middle of the sequence.
    h.world.run(20);
    EXPECT_TRUE(h.object(noiseMaker(2)).activeSelf());
    ASSERT_TRUE(engine::callMethod(h.component<endDay>("GameController"), "EndDay"));
    // Runs to about 60 seconds after the catch, past the 30 and 45 at which the last two makers
    // would have come on.
    h.world.run(40);
    EXPECT_FALSE(h.object(noiseMaker(3)).activeSelf());
    EXPECT_FALSE(h.object(noiseMaker(4)).activeSelf());
    // Stopping the noises does not undo the catch.
    EXPECT_TRUE(h.component<cameraSeeTrigger>(kCamera).camSee);
    h.component<cameraSeeTrigger>(kCamera).stopNoiseSequence();  // stopping it again is harmless
}
