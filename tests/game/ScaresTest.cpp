// The one-off scares of the house and the small effects that keep it alive.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "game/world/Apparition.h"
#include "game/world/Bats.h"
#include "game/world/FallenBody.h"
#include "game/world/InvinsibleObj.h"
#include "game/world/WaterMovement.h"
#include "game/world/carbumberTrigger.h"
#include "game/world/disableKinematic.h"
#include "game/world/manikinMove.h"
#include "tests/game/MachineRoom.h"

using engine::Vec3;

namespace {
const Vec3 kAtTheVolume{0, 1.38f, 0};

// Returns the x part of the forward vector, not an angle: -1 is due west, 1 due east, and 0 is
// either way along z. For a level object, a value below -0.5 means it is turned more than 30
// degrees west of that axis.
float yawOf(const engine::Object& o) {
    return o.forward().x;
}
}  // namespace

TEST(Mannequin, TurnsAfterHimFiveSecondsPerVisitSoundsOnceAndGoesThirtyFiveSecondsAfterTheFirst) {
    MachineRoom room;
    room.player.setActive(false);  // in bed when the house opens
    engine::Object& doll = room.volume("ManikinDoll", {0, 1.38f, 2}, {4, 4, 4});
    auto* m = doll.addComponent<manikinMove>();
    room.run(0.1);
    room.player.setActive(true);

    // Negative means not entered yet. The callback keeps the time of the first frame in which the
    // doll has begun to turn, since the walk may go on after that.
    double entered = -1;
    walk(room.world, room.player, kAtTheVolume, [&] {
        if (entered < 0 && m->startStopMoving) entered = room.world.time().time;
    });
    ASSERT_GE(entered, 0);
    // Turns a mark counted from entry into the time still to run. If he entered at 1.3 s and it is
    // now 2.0 s, runUntil(3) runs 2.3 s. The mark must still lie ahead, or the duration comes out
    // negative.
    auto runUntil = [&](double sinceEntry) { room.run(entered + sinceEntry - room.world.time().time); };
    room.player.setPosition({-3, 1.38f, 2});  // to the west of it
    runUntil(2);
    EXPECT_LT(yawOf(doll), -0.5f) << "it turns toward the player, found although he was switched off at its start";
    EXPECT_EQ(room.played("manakinSound"), 1);

    // He leaves and returns within the first five seconds, so the second visit overlaps the
    // routine of the first. This shows that its end is counted from the first entry.
    room.leave();
    runUntil(3);
    room.walkTo(kAtTheVolume);
    EXPECT_TRUE(m->startStopMoving);
    EXPECT_EQ(room.played("manakinSound"), 1) << "only the first visit makes the sound";
    runUntil(5.05);
    EXPECT_FALSE(m->startStopMoving) << "the first visit's routine ends the turning at its 5-s mark";
    runUntil(34.9);
    EXPECT_TRUE(room.world.find("ManikinDoll"));
    runUntil(35.1);
    EXPECT_FALSE(room.world.find("ManikinDoll"));
}

TEST(Apparition, FadesInOutInOutStopsItsMistAndGoesAfterTwentyOneSeconds) {
    MachineRoom room;
    engine::Object& q = *room.world.createObject("Quennith");
    // Kept off while its renderers, references and speed are set up, so the routine cannot start
    // with half of them missing.
    q.setActive(false);
    engine::Object& body = *room.world.createObject("QuennithBody", &q);
    engine::Object& hair = *room.world.createObject("QuennithHair", &q);
    for (engine::Object* o : {&body, &hair}) o->addComponent<engine::Renderer>()->material.color.a = 0;
    auto* mist = q.addComponent<engine::ParticleEmitter>();
    auto* a = q.addComponent<quennithAppear>();
    a->fadeSpeed = 10;  // 0.1 of alpha per second
    a->quennithTexture = body.ref();
    a->quennithHairTexture = hair.ref();
    a->particleSys = q.ref();
    // The marks below are read as world time, so no frame may run between building the room and
    // this point.
    q.setActive(true);
    auto alpha = [&] { return body.getComponent<engine::Renderer>()->material.color.a; };

    struct Mark {
        double at;
        float alpha;
    };
    // in for 5 s, out for 4, in for 5, out for 3
    for (Mark m : {Mark{5, 0.5f}, Mark{9, 0.1f}, Mark{14, 0.6f}, Mark{17, 0.3f}}) {
        room.run(m.at - room.world.time().time);
        EXPECT_NEAR(alpha(), m.alpha, 0.02f) << "at " << m.at << " s";
        EXPECT_FLOAT_EQ(hair.getComponent<engine::Renderer>()->material.color.a, alpha());
    }
    // At 17.1 s the last fade is over and the mist must have stopped. The following runs end at
    // 20.9 and 21.1 s, around the moment the object goes.
    room.run(0.1);
    EXPECT_FALSE(mist->emitting);
    room.run(3.8);
    EXPECT_TRUE(room.world.find("Quennith"));
    room.run(0.2);
    EXPECT_FALSE(room.world.find("Quennith"));
}

TEST(Apparition, WalkingOutOfTheNurserySwitchesItOffForGoodAndTheVolumeGoes) {
    MachineRoom room;
    engine::Object& q = *room.world.createObject("Quennith");
    auto* a = q.addComponent<quennithAppear>();
    engine::Object& exit = room.volume("DeactivateQuennith", kAtTheVolume);
    exit.addComponent<deactivateQuennith>()->quennith = q.ref();
    // Lets the routine get a second into its first five-second fade, so switching the object off
    // interrupts it midway.
    room.run(1);
    room.walkTo(kAtTheVolume);
    EXPECT_FALSE(q.activeSelf());
    EXPECT_FALSE(room.world.find("DeactivateQuennith"));
    q.setActive(true);  // a routine stopped with its object never resumes; a new one starts
    // A resumed routine would have had less than four of its five seconds left and would have
    // changed direction by now. A new one is still just short of that.
    room.run(4.9);
    EXPECT_FALSE(a->fadeUpDown);
}

// Each row pairs a registered trigger type with the tag of what enters. Both types are tried with
// their own tag and with the other's, so a trigger that answered to either tag would fail.
TEST(Bats, EachTriggerLetsTheSwarmOutOnceForItsOwnTagAndTheSwarmShowsTwoSeconds) {
    struct Case {
        const char* trigger;
        const char* entering;
        bool flies;
    };
    const Case cases[] = {{"resetFloorTrigger", "Player", true},
                          {"resetFloorTrigger", "floor", false},
                          {"TriggerBats", "floor", true},
                          {"TriggerBats", "Player", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " and " + c.entering);
        MachineRoom room;
        engine::Object& swarm = *room.world.createObject("Bats");
        swarm.setActive(false);
        engine::Object& watch = *room.world.createObject("BatsTimer");
        // The component that hides the swarm sits on an object of its own, which stays active
        // while the swarm is off.
        watch.addComponent<destroyBats>()->bats = swarm.ref();
        engine::Object& trigger = room.volume("BatsTrigger", {0, 1, 0});
        // Created by its registered name because the two types differ only there for this test.
        // The cast is unchecked, so both names must build a batsTrigger or something derived from
        // it.
        auto* t = static_cast<batsTrigger*>(trigger.addComponent(room.world.registry().create(c.trigger)));
        t->bats = swarm.ref();
        t->triggerHolder = trigger.ref();
        room.run(3);  // time while the swarm is off does not count
        // It starts at y = 6, well above the volume around y = 1, and so touches nothing until it
        // is walked down.
        engine::Object& board = room.heldBody("Board", {0, 6, 0});
        board.tag = c.entering;
        if (std::string(c.entering) == "Player")
            room.walkTo(kAtTheVolume);
        else
            walk(room.world, board, {0, 1, 0});
        EXPECT_EQ(swarm.activeSelf(), c.flies);
        // A trigger that fired removes its object, which is what makes it work once; the wrong tag
        // must leave it in place.
        EXPECT_EQ(room.world.find("BatsTrigger") == nullptr, c.flies);
        if (!c.flies) continue;
        room.run(1.8);
        EXPECT_TRUE(swarm.activeSelf());
        room.run(0.3);
        EXPECT_FALSE(swarm.activeSelf());
        // Switches the swarm on directly, since the trigger is gone. A clock left over from the
        // first showing would hide it too early.
        swarm.setActive(true);
        room.run(1.9);
        EXPECT_TRUE(swarm.activeSelf()) << "every activation gets its full 2 s";
        room.run(0.2);
        EXPECT_FALSE(swarm.activeSelf());
    }
}

TEST(LooseThings, TheBumperDropsAndGoesLaterTheLooseObjectFallsOnceWithItsSound) {
    MachineRoom room;
    engine::Object& bumper = room.heldBody("CarBumper", {0, 1, 0});
    bumper.addComponent<carbumberTrigger>();
    engine::Object& can = room.heldBody("LooseCan", {0, 1, 1});
    auto* loose = can.addComponent<disableKinematic>();
    loose->sound = "canFalls";
    engine::Object& silent = room.heldBody("LooseBox", {0, 1, -1});
    // No sound is set on this one, so the drop has to work without it.
    silent.addComponent<disableKinematic>();
    room.run(0.1);
    EXPECT_TRUE(bumper.getComponent<engine::Rigidbody>()->isKinematic) << "nothing moves before he comes";

    // The bumper ceasing to be kinematic marks the entry, and its 30 seconds are counted from that
    // frame rather than from the end of the walk.
    double entered = -1;
    walk(room.world, room.player, kAtTheVolume, [&] {
        if (entered < 0 && !bumper.getComponent<engine::Rigidbody>()->isKinematic) entered = room.world.time().time;
    });
    for (engine::Object* o : {&bumper, &can, &silent})
        EXPECT_FALSE(o->getComponent<engine::Rigidbody>()->isKinematic) << o->name;
    EXPECT_TRUE(loose->done);
    EXPECT_EQ(room.played("canFalls"), 1);
    room.leave();
    // Held again by hand, so that a second drop would show up as the flag turning false.
    can.getComponent<engine::Rigidbody>()->isKinematic = true;
    room.walkTo(kAtTheVolume);
    EXPECT_TRUE(can.getComponent<engine::Rigidbody>()->isKinematic) << "a second visit does nothing";
    EXPECT_EQ(room.played("canFalls"), 1);

    // Runs to 29.9 s after entry, and the next run to 30.1 s, whatever time the two walks have
    // used.
    room.run(entered + 29.9 - room.world.time().time);
    EXPECT_TRUE(room.world.find("CarBumper"));
    room.run(0.2);
    EXPECT_FALSE(room.world.find("CarBumper"));
}

TEST(FallenBody, IsPushedAwayFromThePlayerEvenWhileHeIsSwitchedOff) {
    MachineRoom room;
    room.player.setActive(false);  // the start of the first morning
    engine::Object* body = room.world.instantiate({"VexmorRagdoll"}, {0, 0.3f, 0}, {});
    body->addComponent<adForceToBody>();
    // A single frame has to be enough for the push, so the velocity is read before the body has
    // travelled any distance.
    room.world.frame(0.02f);
    const Vec3 v = body->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.x, 0.5f) << "pushed east, away from the player standing to the west";
}

TEST(FallenBody, IsSwappedForAnotherFiveSecondsAfterItAppeared) {
    MachineRoom room;
    engine::Object& body = *room.world.createObject("VexmorForceRagdoll");
    body.setPosition({2, 0.3f, 1});
    body.addComponent<spawnRagdoll>()->vexmorRagdoll = {"VexmorRagdoll"};
    room.run(4.9);
    EXPECT_EQ(room.world.count("VexmorRagdoll(Clone)"), 0);
    // The total goes from 4.9 to 5.1 s: by then the old object must be gone and its replacement
    // present.
    room.run(0.2);
    EXPECT_FALSE(room.world.find("VexmorForceRagdoll"));
    engine::Object* copy = room.world.find("VexmorRagdoll(Clone)");
    ASSERT_TRUE(copy);
    // Compares x, where the old body was put; the height may already differ because the copy is a
    // loose body.
    EXPECT_NEAR(copy->position().x, 2, 0.05f);
}

TEST(DrawingOrder, SeeThroughThingsAndTheirChildrenDrawRightAfterTheSolidOnes) {
    MachineRoom room;
    engine::Object& bars = *room.world.createObject("Bars");
    engine::Object& left = *room.world.createObject("Left", &bars);
    bars.addComponent<engine::Renderer>();
    left.addComponent<engine::Renderer>();
    // Only the parent gets the component, so the queue checked on Left must have been set through
    // its parent.
    bars.addComponent<InvinsibleObj>();
    room.world.frame(0.02f);
    EXPECT_EQ(bars.getComponent<engine::Renderer>()->material.renderQueue, 2002);
    EXPECT_EQ(left.getComponent<engine::Renderer>()->material.renderQueue, 2002);
}

TEST(Water, TheSurfaceSwaysOverTenSecondsAndThePipeFlows) {
    MachineRoom room;
    engine::Object& surface = *room.world.createObject("Surface");
    engine::Object& pipe = *room.world.createObject("Pipe");
    surface.addComponent<engine::Renderer>();
    pipe.addComponent<engine::Renderer>();
    auto* w = room.world.createObject("Water")->addComponent<WaterMovement>();
    w->waterSurface = surface.ref();
    w->pipeWater = pipe.ref();
    auto offset = [](engine::Object& o) { return o.getComponent<engine::Renderer>()->material.textureOffset; };
    struct Mark {
        double t;
        float sway, pipeX, pipeY;
    };
    // The sway rises to 0.05 at half time and is back at 0.025 by 7.5 s. The pipe's x moves 0.2
    // per second and wraps at 1, so it reads 0.5 at 2.5 s, 0 at 5 s and 0.5 again at 7.5 s, where
    // 1.5 has wrapped.
    for (Mark m : {Mark{2.5, 0.025f, 0.5f, 0.25f}, Mark{5, 0.05f, 0, 0.5f}, Mark{7.5, 0.025f, 0.5f, 0.75f}}) {
        room.run(m.t - room.world.time().time);
        // Time advances in whole frames and may stop slightly off the mark. The narrow tolerance
        // for the pipe therefore uses the time actually reached, and the round figure from the
        // table gets a wider one.
        const double t = room.world.time().time;
        SCOPED_TRACE(t);
        EXPECT_NEAR(offset(surface).x, m.sway, 0.002f);
        EXPECT_NEAR(offset(surface).y, m.sway, 0.002f);
        EXPECT_NEAR(offset(pipe).x, std::fmod(0.2 * t, 1.0), 0.002f);
        EXPECT_NEAR(offset(pipe).y, std::fmod(1.3 * t, 1.0), 0.002f);
        EXPECT_NEAR(offset(pipe).x, m.pipeX, 0.02f);
    }
}
