// The house's machines that need no item in the hand: the sliding tiles, the
// pressure plate, the guillotine, the tunnel gate, the sauna bar, the camera
// lamp, the floating message and the cradle.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/days/endDay.h"
#include "game/days/startNewDay.h"
#include "game/enemy/NoiseMarker.h"
#include "game/frame/ByTypeName.h"
#include "game/world/FloatingMessage.h"
#include "game/world/SlidingTiles.h"
#include "game/world/bomDestroyTrigger.h"
#include "game/world/camLampBlink.h"
#include "game/world/giljotinTrigger.h"
#include "game/world/moveTunnellock.h"
#include "game/world/teddyInVagga.h"
#include "game/world/tryckplatta.h"
#include "tests/game/MachineRoom.h"
#include "tests/game/StandIn.h"

using engine::Vec3;

namespace {
// Same height as the point leave() walks to. A volume built at {0, 1, 0} with the default size
// spans -1 to 1 in x, so this point is inside it and leave()'s x = -4 is well outside.
const Vec3 kAtTheVolume{0, 1.38f, 0};

// A board whose cells are half a unit apart, with tiles at the given cells.
struct Board {
    // Tiles are children of the board, so their cells are local positions and a test can put the
    // board anywhere without changing the cells it expects. The board lives in the room's world,
    // so the room must outlive this struct.
    MachineRoom& room;
    engine::Object& board;

    Board(MachineRoom& r, Vec3 at) : room(r), board(*r.world.createObject("Board")) { board.setPosition(at); }
    // Copies the Tile template under the board and then sets the local position, so x and z are
    // cell coordinates: tile(0.5f, 0) is the neighbour of tile(0, 0) on the +x side. The returned
    // component is what cell() reads the place back from.
    plattaflyttas& tile(float x, float z) {
        engine::Object* t = room.world.instantiate({"Tile"}, {}, {}, &board);
        t->setLocalPosition({x, 0, z});
        return *t->getComponent<plattaflyttas>();
    }
    static Vec3 cell(const plattaflyttas& t) { return t.object().localPosition(); }
};
}  // namespace

// Each case sets the four side flags by hand on a lone object with no board or neighbours, so the
// flags alone decide the move. Upp moves -z, Ner +z, H -x and V +x.
TEST(SlidingTiles, ATileTakesTheFirstFreeSideInItsOrderOnlyOneStepAndSoundsOnlyWhenItMoves) {
    struct Case {
        const char* free;
        bool upp, h, ner, v;
        Vec3 moved;
    };
    // The first two rows open two sides at once to pin the order: Upp wins over V, giving z =
    // -0.5, and H wins over Ner, giving x = -0.5. The next two try Ner and V alone.
    const Case cases[] = {{"up and right", true, false, false, true, {0, 0, -0.5f}},
                          {"left and down", false, true, true, false, {-0.5f, 0, 0}},
                          {"down", false, false, true, false, {0, 0, 0.5f}},
                          {"right", false, false, false, true, {0.5f, 0, 0}},
                          {"none", false, false, false, false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        MachineRoom room;
        engine::Object& t = *room.world.createObject("Platta");
        auto* tile = t.addComponent<plattaflyttas>();
        tile->flyttaPlatta = "slide";
        tile->Upp = c.upp, tile->H = c.h, tile->Ner = c.ner, tile->V = c.v;
        tile->MovePlatta();
        room.run(0.2);  // it slides over a few frames
        EXPECT_EQ(t.localPosition(), c.moved);
        // Vec3{} is the zero vector, so the "none" row expects silence and the rows that move
        // expect exactly one sound.
        EXPECT_EQ(room.played("slide"), c.moved == Vec3{} ? 0 : 1);
    }
}

// Starts from flags that contradict the board, so a pass shows that the volumes write the flags
// themselves. West at x = 0 has east on its V side, and east at x = 0.5 has west on its H side.
TEST(SlidingTiles, TheSideVolumesBlockTheSidesNextToOtherTilesAndFreeThemWhenTheyLeave) {
    MachineRoom room;
    Board b(room, {0, 1, 5});
    plattaflyttas& west = b.tile(0, 0);
    plattaflyttas& east = b.tile(0.5f, 0);
    west.V = east.H = true;  // as if the scene had got them wrong
    room.run(0.1);
    EXPECT_FALSE(west.V);
    EXPECT_FALSE(east.H);
    // H was just found blocked, so opening V sends east from x = 0.5 to x = 1. That empties the
    // cell between the two tiles, which frees west's V and east's H together.
    east.V = true;
    east.MovePlatta();
    room.run(0.2);
    EXPECT_EQ(Board::cell(east), (Vec3{1, 0, 0}));
    EXPECT_TRUE(west.V) << "the tile it had beside it left";
    EXPECT_TRUE(east.H);
}

// Both tiles aim at the same free cell: west goes +x from (0, 0.5) and south goes +z from (0.5,
// 0), and each would end at (0.5, 0.5). The flags cannot settle this, because they change when
// physics runs and no step passes between the calls.
TEST(SlidingTiles, TapsFasterThanThePhysicsNeverPutTwoTilesInOneCell) {
    MachineRoom room;
    Board b(room, {0, 1, 5});
    // A free cell at (0.5, 0.5) with a tile west and a tile south of it.
    plattaflyttas& west = b.tile(0, 0.5f);
    plattaflyttas& south = b.tile(0.5f, 0);
    // Lets the side volumes settle first. The flags set by hand below must stand until the three
    // calls, which is why no frame runs in between.
    room.run(0.1);
    west.V = true;
    south.Ner = true;
    west.MovePlatta();  // both in one frame, before any physics step
    south.MovePlatta();
    // V is still set from before the first move, so following the flag would carry west on to x =
    // 1. The check below expects it to stay at 0.5.
    west.MovePlatta();  // again before its side volumes have seen where it went
    room.run(0.2);
    EXPECT_EQ(Board::cell(west), (Vec3{0.5f, 0, 0.5f}));
    EXPECT_EQ(Board::cell(south), (Vec3{0.5f, 0, 0})) << "its side flag was stale: the cell is taken";
    EXPECT_FALSE(south.Ner) << "once the volumes have caught up the flag says so too";
}

// One distance lies on each side of the limit of eight: at 3 the tap moves the tile along Ner to z
// = 0.5, at 9 the tile must stay at z = 0.
TEST(SlidingTiles, ATapThatBeginsOnATileWithinEightUnitsSlidesIt) {
    for (float away : {3.0f, 9.0f}) {
        SCOPED_TRACE(away);
        MachineRoom room;
        room.world.createObject("TileTable")->addComponent<movePlatta>();
        Board b(room, {-10, 1.5f, away});
        plattaflyttas& tile = b.tile(0, 0);
        tile.Ner = true;
        room.run(0.1);
        // The flag is set again because the side volumes may have rewritten it during the run
        // above. Without it, a tile that stays put could mean a blocked side instead of a tap out
        // of reach.
        tile.Ner = true;
        engine::Object& eye = room.object("Main Camera");
        engine::Input& in = room.world.input();
        // The viewport point is a fraction of the screen, so it is multiplied by the screen size
        // to get the touch position: 0.5 becomes half the width. Projecting the tile's own
        // position keeps the tap on it wherever the camera looks.
        const Vec3 p = engine::worldToViewportPoint(*eye.getComponent<engine::Camera>(), tile.object().position(),
                                                    in.screenWidth, in.screenHeight);
        in.feedTouch(0, engine::TouchPhase::Began, p.x * in.screenWidth, p.y * in.screenHeight);
        room.run(0.2);
        EXPECT_EQ(Board::cell(tile).z, away < 8 ? 0.5f : 0.0f);
    }
}

TEST(PressurePlate, StandingOnItOpensTheSlidingDoorAndSteppingOffClosesIt) {
    MachineRoom room;
    engine::Object& door = *room.world.createObject("SlidingDoor");
    StandIn& slide = StandIn::on(door, "doorSlide", {"plattaTryck"}, {"StartSound"});
    auto* plate = room.volume("Tryckplatta", {0, 1, 0}).addComponent<tryckplatta>();
    plate->slideDoor = plate->soundHolder = door.ref();
    plate->tryckplattaLjud = "click";
    room.walkTo(kAtTheVolume);
    EXPECT_TRUE(slide.flags["plattaTryck"]);
    EXPECT_EQ(slide.calls["StartSound"], 1);
    EXPECT_EQ(room.played("click"), 1);
    room.leave();
    EXPECT_FALSE(slide.flags["plattaTryck"]);
    EXPECT_EQ(slide.calls["StartSound"], 2);
    EXPECT_EQ(room.played("click"), 1) << "no click when he steps off";

    // The flag was false after the first visit, so it must be set again on this one and then
    // survive his leaving. The StartSound count stays at 2, so with the weight in place neither
    // entering nor leaving starts the door's sound.
    plate->ironKlumpOnPlace = true;
    room.walkTo(kAtTheVolume);
    room.leave();
    EXPECT_TRUE(slide.flags["plattaTryck"]) << "weighed down for good";
    EXPECT_EQ(slide.calls["StartSound"], 2);
}

namespace {
// Members are initialised in the order they are declared, so room must stay first: the others are
// references to objects made in its world. The blade waits at y = 4, above the trigger volume,
// which ends at y = 2.
struct Guillotine {
    MachineRoom room;
    engine::Object& trigger = room.volume("GiljotinTrigger", {0, 1, 5});
    giljotinTrigger& g = *trigger.addComponent<giljotinTrigger>();
    engine::Object& melon = *room.world.createObject("MelonInPlace");
    engine::Object& cut = *room.world.createObject("DeladMelon");
    engine::Object& key = *room.world.createObject("KeyShow");
    engine::Object& lever = *room.world.createObject("GiljotinSpak");
    engine::Object& blade = *room.world.createObject("Blade");

    Guillotine() {
        cut.setActive(false);
        key.setActive(false);
        lever.tag = "giljotinspak";
        blade.tag = "giljotinklinga";
        blade.setPosition({0, 4, 5});
        blade.addComponent<engine::BoxCollider>()->setSize({0.1f, 0.4f, 1});
        g.melon = melon.ref();
        g.deladMelon = cut.ref();
        g.keyShow = key.ref();
        g.spak = lever.ref();
        g.Vexmor = room.object("VexmorParent").ref();
        g.spawnObject = {"TempNavObjects"};
        g.ObjectLjud = "cut";
    }
    /// The blade comes down and goes up again; returns when it entered the volume.
    double bladeDown() {
        // Stays -1 until the lever loses its tag, which is how the trigger shows that it has
        // reacted. The callback keeps the first such moment, and a caller must check for -1 before
        // using the time.
        double entered = -1;
        walk(room.world, blade, {0, 1, 5}, [&] {
            if (entered < 0 && lever.tag == "Untagged") entered = room.world.time().time;
        });
        blade.setPosition({0, 4, 5});
        return entered;
    }
};
}  // namespace

// Runs one cut for each state the noise markers can be in beforehand. The marker state decides the
// sound, the markers left over and the lever's delay, while the melon adds a second sound and
// swaps in the cut melon and the key.
TEST(Guillotine, EveryCutIsHeardAndMovesTheMarkerAsItsCaseSaysAndTheLeverComesBack) {
    enum class Before { Nothing, Current, Previous };
    struct Case {
        const char* what;
        Before before;
        bool melon;
        int cutSounds, current, previous;
        double leverBack;
    };
    const Case cases[] = {
        {"no marker, no melon", Before::Nothing, false, 1, 1, 0, 1.6},
        {"no marker, a melon: the cut sounds twice", Before::Nothing, true, 2, 1, 0, 1.6},
        {"a current marker: a new one, silently; the old one goes", Before::Current, false, 0, 1, 0, 2.1},
        {"only a previous marker: it goes, nothing else", Before::Previous, false, 0, 0, 0, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guillotine gu;
        MachineRoom& room = gu.room;
        // An earlier noise is imitated by a copy of the marker template that bears the name of its
        // role. It lies away from the guillotine at (9, 0, 9).
        if (c.before != Before::Nothing)
            room.world.instantiate({"TempNavObjects"}, {9, 0, 9}, {})->name =
                c.before == Before::Current ? noiseMarker::kCurrent : noiseMarker::kPrevious;
        gu.g.meloninPlace = c.melon;
        // The brain is put in the middle of a search, so the checks below can tell that the cut
        // really ended it and set the timer back to 0.
        room.brain().startTimerSearch = room.brain().VexmorSearching = true;
        room.brain().timerSearch = 3;
        const double down = gu.bladeDown();
        ASSERT_GE(down, 0);
        EXPECT_TRUE(room.brain().vexmorHearObject);
        EXPECT_FALSE(room.brain().VexmorSearching);
        EXPECT_FLOAT_EQ(room.brain().timerSearch, 0);
        EXPECT_EQ(room.played("cut"), c.cutSounds);
        EXPECT_EQ(gu.cut.activeSelf(), c.melon);
        EXPECT_EQ(gu.key.activeSelf(), c.melon);
        EXPECT_FALSE(gu.g.meloninPlace);
        EXPECT_EQ(gu.lever.tag, "Untagged");
        // Markers are counted after a short wait, because replacing or removing the old one need
        // not be finished in the frame of the cut.
        room.run(0.6);
        EXPECT_EQ(room.world.count(noiseMarker::kCurrent), c.current);
        EXPECT_EQ(room.world.count(noiseMarker::kPrevious), c.previous);
        // Runs up to a fixed moment counted from the cut, whatever time has passed since. With a
        // cut at 1.0 and a delay of 1.6 it stops at 2.5, where the lever is still locked, and the
        // next 0.2 s lead to 2.7, past the 2.6 at which it returns.
        room.run(down + c.leverBack - 0.1 - room.world.time().time);
        EXPECT_EQ(gu.lever.tag, "Untagged");
        room.run(0.2);
        EXPECT_EQ(gu.lever.tag, "giljotinspak") << "the lever can be pulled again";
    }
}

TEST(TunnelGate, SwingsAsideOnceAndLetsThePlayerThrough) {
    MachineRoom room;
    engine::Object& gate = room.volume("TunnelLock", {0, 1, 0});
    // A second box beside the trigger that volume() made. The trigger notices the player, while
    // this thin slab is the part that would block him.
    auto* solid = gate.addComponent<engine::BoxCollider>();
    solid->setSize({2, 2, 0.1f});
    gate.addComponent<engine::Animation>()->clips = {"TunnelLock"};
    auto* lock = gate.addComponent<moveTunnellock>();
    lock->ObjectLjud = "gate";
    // The trigger's face is at z = -1 and the slab's at z = -0.05, so it is the width of his
    // capsule that reaches the trigger, and he stands clear of the slab.
    room.walkTo({0, 1.38f, -1.6f});
    EXPECT_TRUE(lock->LockMoved);
    EXPECT_EQ(room.played("gate"), 1);
    auto* physics = engine::PhysicsWorld::of(room.world);
    // Passage is checked as an ignored pair of colliders, the slab and his capsule, not by walking
    // him through.
    EXPECT_TRUE(physics->collisionIgnored(*solid, *room.player.getComponent<engine::CapsuleCollider>()));
    room.leave();
    room.walkTo({0, 1.38f, -1.6f});
    EXPECT_EQ(room.played("gate"), 1) << "later visits do nothing";
}

// Run with the door barred and with it open, since breaking the bar must unseal a barred door but
// leave the tag of an open one alone.
TEST(SaunaBar, BreaksOnceFallsFreesTheDoorAndGoesTenSecondsLater) {
    for (bool barred : {true, false}) {
        SCOPED_TRACE(barred ? "the door was barred" : "the door was open");
        MachineRoom room;
        EnemyAIVexmor& e = room.brain();
        engine::Object& door = *room.world.createObject("BastuDoor");
        door.tag = barred ? "bastudoorLocked" : "innerdoorOpen";
        auto* carve = door.addComponent<engine::NavMeshObstacle>();
        carve->carving = barred;
        e.bastuDoor = door.ref();
        e.bastuDoorCarv = engine::Ref<engine::NavMeshObstacle>(door.slot(), carve);
        e.bastuBomNere = barred;
        engine::Object& bar = room.heldBody("BastuBom", {0, 3, 5});
        bar.tag = "bastubomNere";
        auto* b = bar.addComponent<bomDestroyTrigger>();
        b->taBortPlanka = "snap";
        b->vexmor = room.object("VexmorParent").ref();
        engine::Object& breaker = room.heldBody("Breaker", {0, 3, 9});
        breaker.tag = "bomdestroyer";
        double broke = -1;
        // The bar losing its tag marks the moment it breaks, and the ten seconds are counted from
        // there. The breaker keeps moving for a while after that, so the end of the walk would be
        // too late.
        walk(room.world, breaker, {0, 3, 5}, [&] {
            if (broke < 0 && bar.tag == "Untagged") broke = room.world.time().time;
        });
        walk(room.world, breaker, {0, 3, 9});
        // Aims at where the bar is now, because it turned loose at the first contact and has been
        // falling since. This gives a second contact, which must not play the sound again.
        walk(room.world, breaker, bar.position());
        EXPECT_EQ(bar.tag, "Untagged");
        EXPECT_FALSE(bar.getComponent<engine::Rigidbody>()->isKinematic);
        EXPECT_FALSE(e.bastuBomNere);
        EXPECT_EQ(room.played("snap"), 1) << "the sound only the first time";
        EXPECT_EQ(door.tag, barred ? "innerdoorClosed" : "innerdoorOpen") << "no longer sealed";
        EXPECT_FALSE(carve->carving);
        // Stops 9.9 s after the break, when the bar must still exist. The next 0.2 s pass the
        // ten-second mark.
        room.run(broke + 9.9 - room.world.time().time);
        EXPECT_TRUE(room.world.find("BastuBom"));
        room.run(0.2);
        // Looked up by name because the reference bar may no longer be used once the object is
        // destroyed.
        EXPECT_FALSE(room.world.find("BastuBom"));
    }
}

// The samples are taken away from the changes of colour: grey at 0.25 s, red with the first beep
// by 0.75 s, and three beeps by 2.75 s, one for each second.
TEST(CameraLamp, BlinksRedWithABeepEverySecondUntilToldToStopThenStaysGrey) {
    MachineRoom room;
    engine::Object& lamp = *room.world.createObject("Kameralampa");
    auto* r = lamp.addComponent<engine::Renderer>();
    lamp.addComponent<engine::AudioSource>();
    auto* blink = lamp.addComponent<camLampBlink>();
    blink->red = "red";
    blink->grey = "grey";
    blink->pipljud = "pip";
    blink->startBlink = true;
    room.run(0.25);
    EXPECT_EQ(r->material.texture, "grey");
    room.run(0.5);
    EXPECT_EQ(r->material.texture, "red");
    EXPECT_EQ(room.played("pip"), 1);
    room.run(2);
    EXPECT_EQ(room.played("pip"), 3);
    blink->soundOff = true;
    room.run(2);
    EXPECT_EQ(r->material.texture, "grey");
    // Up to one more beep is allowed, because a blink already under way may finish after soundOff
    // is set. The count taken next must then hold for three further seconds.
    EXPECT_LE(room.played("pip"), 4);
    const int beeps = room.played("pip");
    room.run(3);
    EXPECT_EQ(room.played("pip"), beeps);
    EXPECT_EQ(r->material.texture, "grey");
}

// The text is handed over as a reference because it starts switched off. Entering the volume shows
// it and removes the volume, so a second visit has nothing left to set off.
TEST(FloatingMessage, ShowsOnceForThreeSecondsSinkingAndTheVolumeGoes) {
    MachineRoom room;
    engine::Object& holder = *room.world.createObject("NeedToGetOutHolder");
    engine::Object& text = *room.world.createObject("NeedToGetOutText", &holder);
    text.setActive(false);
    auto* sink = text.addComponent<TextInactivate>();
    room.volume("NeedToGetOutTrigger", {0, 1, 0}).addComponent<NeedToGetOuttrigger>()->needToGetOutText = text.ref();
    room.walkTo(kAtTheVolume);
    EXPECT_TRUE(text.activeSelf());
    EXPECT_FALSE(room.world.find("NeedToGetOutTrigger"));
    room.run(1);
    EXPECT_LT(text.localPosition().y, TextInactivate::kStartY - 0.05f);
    EXPECT_TRUE(sink->travelDown);
    // Together with the second above this makes 3.2 s, just past the three the message lasts.
    // Height and timer must then be back at their starting values, ready for another showing.
    room.run(2.2);
    EXPECT_FALSE(text.activeSelf());
    EXPECT_FLOAT_EQ(text.localPosition().y, TextInactivate::kStartY);
    EXPECT_FLOAT_EQ(sink->timer, 3);
}

namespace {
// A room with the cradle's volume at y 0 to 2, the apparition switched off and the references the
// cradle needs. room must stay the first member, since the others are taken from its world.
struct Cradle {
    MachineRoom room;
    EnemyAIVexmor& e = room.brain();
    engine::Object& her = room.object("VexmorParent");
    engine::Object& q = *room.world.createObject("Quennith");
    engine::Object& volume = room.volume("TeddyInVagga", {0, 1, 5});
    teddyInVagga& cradle = *volume.addComponent<teddyInVagga>();

    Cradle() {
        q.setActive(false);
        cradle.quennith = q.ref();
        cradle.gameController = room.object("GameController").ref();
        cradle.vexmor = her.ref();
        cradle.VexmorStartPos = room.object("VexmorStartPos").ref();
    }
    // Creates the copy above the volume at y = 4 and moves it in, so the cradle sees it enter. The
    // returned reference holds until the fade ends, when the copy is removed.
    engine::Object& layTeddy() {
        engine::Object* t = room.world.instantiate({"Teddy"}, {0, 4, 5}, {});
        walk(room.world, *t, {0, 1, 5});
        return *t;
    }
    startNewDay& days() { return *room.object("GameController").getComponent<startNewDay>(); }
};
}  // namespace

TEST(Cradle, TakesTheTeddyFadesItSendsHerBackAndTheApparitionAppearsForGood) {
    Cradle c;
    engine::Object& teddy = c.layTeddy();
    EXPECT_EQ(teddy.tag, "Untagged");
    EXPECT_TRUE(c.cradle.fadeDown);
    EXPECT_TRUE(c.days().quennithAppeard);
    EXPECT_NEAR(distance(c.her.position(), c.room.object("VexmorStartPos").position()), 0, 0.01f);
    // The material must use a transparent shader while the teddy fades, as a lower alpha would not
    // show on an opaque one.
    EXPECT_EQ(teddy.getComponent<engine::Renderer>()->material.shader, "Mobile/Transparent/Vertex Color");
    // Brackets the end of the fade: she is still hidden after 3 s and there by 3.5 s. The stored
    // setting is what lasts beyond this world.
    c.room.run(3);
    EXPECT_FALSE(c.q.activeSelf());
    c.room.run(0.5);
    EXPECT_TRUE(c.q.activeSelf());
    EXPECT_FALSE(c.room.world.find("Teddy(Clone)"));
    EXPECT_EQ(c.room.world.settings().getInt("teddyInPlace"), 1);
}

TEST(Cradle, ATeddyArrivingDuringACaptureIsIgnoredAndTheFadePausesWhileSheHasHim) {
    Cradle c;
    c.e.playerGetCaught = true;
    engine::Object& teddy = c.layTeddy();
    EXPECT_EQ(teddy.tag, "teddy") << "it counts only when it enters again";
    EXPECT_FALSE(c.cradle.fadeDown);
    c.e.playerGetCaught = false;
    // Lifts the teddy out and lays it down again, because an object that stays inside causes no
    // new enter event. Ending the capture is not enough by itself.
    walk(c.room.world, teddy, {0, 4, 5});
    walk(c.room.world, teddy, {0, 1, 5});
    EXPECT_TRUE(c.cradle.fadeDown);
    c.room.run(1);
    c.e.playerGetCaught = true;
    const float alpha = teddy.getComponent<engine::Renderer>()->material.color.a;
    // Five seconds are longer than a whole fade, so an unchanged alpha shows that it stands still
    // and is not merely slow. The three seconds after the capture, added to the one before it, are
    // enough to finish.
    c.room.run(5);
    EXPECT_FLOAT_EQ(teddy.getComponent<engine::Renderer>()->material.color.a, alpha);
    c.e.playerGetCaught = false;
    c.room.run(3);
    EXPECT_TRUE(c.q.activeSelf());
}

TEST(Cradle, LayingTheTeddyLetsHerKnockOutFinishBeforeSheIsSentBack) {
    Cradle c;
    c.e.hitByArrow = true;
    // The routine is started directly, so the flag that goes with a hit is set by hand first. At
    // the first position check a little over 2 s of the 3 s fall have passed, and at the end more
    // than 3.5 s.
    c.e.startRoutine(c.e.vexmorHitByArrow());  // her fall takes 3 s before the body lies there
    c.room.run(1);
    const Vec3 where = c.her.position();
    c.layTeddy();
    c.room.run(1);
    EXPECT_EQ(c.her.position(), where) << "she waits where she fell";
    c.room.run(1.5);
    EXPECT_EQ(c.room.world.count("VexmorRagdoll(Clone)"), 1) << "the knock-out was not cut short";
    EXPECT_NEAR(distance(c.her.position(), c.room.object("VexmorStartPos").position()), 0, 0.01f);
}

TEST(Cradle, SheIsSentBackOnlyOnceAnInspectionOrAnEndOfTheDayIsOver) {
    struct Case {
        const char* what;
        std::function<void(Cradle&, bool)> running;
    };
    // Each case holds one switch that puts her in a state in which she must not be moved. The same
    // function turns it on before the teddy is laid and off again after the wait.
    const Case cases[] = {
        {"she inspects the bed he hides under", [](Cradle& c, bool on) { c.e.vexmorLookUnderBed = on; }},
        {"the end of the day runs",
         [](Cradle& c, bool on) {
             auto* end = c.room.object("GameController").getComponent<endDay>();
             if (!end) {
                 end = c.room.object("GameController").addComponent<endDay>();
                 // Switched off so that the component does not run its own update. It is there to
                 // carry the enDayStart flag that the cradle reads.
                 end->setEnabled(false);
             }
             end->enDayStart = on;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Cradle c;
        k.running(c, true);
        const Vec3 where = c.her.position();
        c.layTeddy();
        c.room.run(2);
        EXPECT_EQ(c.her.position(), where);
        k.running(c, false);
        c.room.run(0.1);
        EXPECT_NEAR(distance(c.her.position(), c.room.object("VexmorStartPos").position()), 0, 0.01f);
    }
}

TEST(Cradle, WithoutTheTeddyCopyTheFadeWaitsAndNothingBreaks) {
    Cradle c;
    engine::Object& teddy = c.layTeddy();
    // The fade finds the copy by its name, so renaming it hides it without destroying it. Giving
    // the name back must let the waiting fade run to its end, for which 4 s are enough.
    teddy.name = "TeddyElsewhere";
    c.room.run(5);
    EXPECT_TRUE(c.cradle.fadeDown);
    EXPECT_FALSE(c.q.activeSelf());
    teddy.name = "Teddy(Clone)";
    c.room.run(4);
    EXPECT_TRUE(c.q.activeSelf());
}
