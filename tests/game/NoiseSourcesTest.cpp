// The noise sources in a small room: what each does when it lands, is
// touched by the player or is lost, with the enemy's brain listening.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FieldAccess.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/NoiseMarker.h"
#include "game/items/handObjectMoves.h"
#include "game/items/objectIsMoving.h"
#include "game/world/HandObjectFalls.h"
#include "game/world/KartongMakeSound.h"
#include "game/world/noiceObjectFalls.h"
#include "game/world/objectFallFloor.h"
#include "game/world/objectsFallFloorTavla.h"
#include "tests/game/NoiseRoom.h"

using engine::Vec3;

namespace {

// drop() builds the falling piece and remembers it. body() and playerPassesThrough() read that
// piece, so they may be called only after drop().
struct Room : NoiseRoom {
    engine::Object* piece = nullptr;

    // A small falling thing named `name` at `at`, with the component of that
    // type name on its trigger child, pointed at the piece and the marker.
    template <class T = engine::Behaviour>
    T& drop(const std::string& type, Vec3 at, const std::string& name = "Vase") {
        // The name must be set before the path is read below, because ParentObject is written as a
        // path and would otherwise point to the old name.
        piece = world.instantiate({"Piece"}, at, {});
        piece->name = name;
        engine::Object* trigger = piece->findChild("FallTrigger");
        // The component is made from its type name, so one table can run several members of a
        // family. T is just the type the caller wants back, and the cast at the end throws
        // std::bad_cast if the named type is not a T.
        engine::Behaviour* c = trigger->addComponent(world.registry().create(type));
        // Not every member has all three fields; those it lacks are skipped.
        std::string why;
        engine::writeField(*c, "ParentObject", piece->path(), why);
        engine::writeField(*c, "spawnObject", "TempNavObjects", why);
        engine::writeField(*c, "ObjectLjud", "crash", why);
        return dynamic_cast<T&>(*c);
    }
    // Frames until the first crash, at most two seconds; false if none came.
    bool runUntilHeard(const std::string& clip = "crash") {
        // The count is checked before each frame and starts from everything played so far. A
        // second call therefore returns at once and cannot be used to wait for a second crash.
        for (int i = 0; i < 120 && played(clip) == 0; ++i) world.frame(engine::World::kHeadlessFrame);
        return played(clip) > 0;
    }
    // Puts the brain in the middle of a search, so that expectHeard() can see the noise end it. On
    // a brain at rest the cleared flags would prove nothing.
    void searching() {
        brain().startTimerSearch = brain().VexmorSearching = true;
        brain().timerSearch = 5;
    }
    void expectHeard() const {
        EXPECT_TRUE(brain().vexmorHearObject);
        EXPECT_FALSE(brain().startTimerSearch);
        EXPECT_FALSE(brain().VexmorSearching);
        EXPECT_FLOAT_EQ(brain().timerSearch, 0);
    }
    engine::Rigidbody& body() const { return *piece->getComponent<engine::Rigidbody>(); }
    engine::Collider& floor() const { return *object("Golv").getComponent<engine::BoxCollider>(); }
    engine::CharacterController& player() const {
        return *object("Player").getComponent<engine::CharacterController>();
    }
    // Asks about the piece's own box and the player's controller. The trigger child is a separate
    // collider and plays no part here.
    bool playerPassesThrough() const {
        return engine::PhysicsWorld::of(world)->collisionIgnored(*piece->getComponent<engine::BoxCollider>(), player());
    }
    int markers() const { return world.count(noiseMarker::kCurrent); }
};

}  // namespace

// Each row gives a member's rule: frozen on landing or not, seconds until it settles, whether it
// disappears afterwards and whether later touches are ignored.
TEST(FallingFurniture, EachMemberIsHeardWhenItLandsAndSettlesAsItsRuleSays) {
    struct Case {
        const char* member;
        bool frozenAtOnce;
        double settleSeconds;
        bool destroyed;
        bool onceOnly;
    };
    for (Case c :
         {Case{"objectFallFloor", true, 5, false, true}, Case{"ObjectFallFloorDestroys", true, 3, true, true},
          Case{"ObjectFallFloorMultiple", true, 5, false, false}, Case{"ljusstakeFallFloar", false, 3, false, false}}) {
        SCOPED_TRACE(c.member);
        Room r;
        r.searching();
        auto& source = r.drop<objectFallFloor>(c.member, {1, 1, 2});
        ASSERT_TRUE(r.runUntilHeard());
        EXPECT_TRUE(source.touchGround);
        r.expectHeard();
        ASSERT_EQ(r.markers(), 1);
        EXPECT_LT(engine::distance(r.world.find(noiseMarker::kCurrent)->position(), {1, 0.1f, 2}), 0.2f);
        EXPECT_EQ(r.body().isKinematic, c.frozenAtOnce);

        // Another touch of the floor, as a bounce would give.
        source.onTriggerEnter(r.floor());
        EXPECT_EQ(r.played("crash"), c.onceOnly ? 1 : 2);

        // Brackets the settling time: for 5 s the piece is unchanged at 4.8 and settled at 5.2.
        r.world.run(c.settleSeconds - 0.2);
        EXPECT_EQ(r.piece->name, "Vase");
        EXPECT_TRUE(r.piece->getComponent<engine::BoxCollider>()->enabled());
        r.world.run(0.4);
        // Each landing that counts adds one "(Clone)". A member that ignores the second touch ends
        // with one, the others with two.
        EXPECT_EQ(r.piece->name, c.onceOnly ? "Vase(Clone)" : "Vase(Clone)(Clone)");
        EXPECT_TRUE(r.body().isKinematic);
        EXPECT_FALSE(r.piece->getComponent<engine::BoxCollider>()->enabled());
        // Kept as a reference that can be tested, because the piece may be destroyed during the
        // next run and the plain pointer would then be invalid.
        engine::ObjectRef fallen = r.piece->ref();
        r.world.run(10.1);
        EXPECT_EQ(!fallen, c.destroyed);
    }
}

TEST(FallingFurniture, APieceSwitchedOnWhereItLiesIsNotHeardUntilItFalls) {
    Room r;
    r.drop("objectFallFloor", {0, 0, 0});
    // Switched off before a single frame has run, so the piece first meets the floor when it is
    // switched on again. That contact must not count as a fall.
    r.piece->setActive(false);
    r.world.run(0.5);
    r.piece->setActive(true);
    r.world.run(1);
    EXPECT_EQ(r.played("crash"), 0);
    EXPECT_EQ(r.markers(), 0);
    EXPECT_FALSE(r.brain().vexmorHearObject);

    // Lifting it by one unit gives it a real drop, which shows that the earlier silence did not
    // disable it.
    r.piece->setPosition({0, 1, 0});
    EXPECT_TRUE(r.runUntilHeard());
    EXPECT_EQ(r.markers(), 1);
}

TEST(FallingPicture, EveryLandingIsHeardWithOneOfItsCrashesButItIsRenamedOnce) {
    Room r;
    r.marker(noiseMarker::kPrevious);
    auto& picture = r.drop<objectsFallFloorTavla>("objectsFallFloorTavla", {0, 1, 0}, "Tavla");
    // This member picks from a list of clips, so both are counted together. runUntilHeard()
    // watches a single clip, which is why the loop is written out below.
    picture.ObjectLjud = {"crashA", "crashB"};
    auto crashes = [&] { return r.played("crashA") + r.played("crashB"); };
    for (int i = 0; i < 120 && crashes() == 0; ++i) r.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(crashes(), 1) << "its crash plays even when it only removes a lone previous marker";
    r.expectHeard();
    // One more frame lets the removal of the old marker take effect before the count. With just a
    // previous marker in the world the landing removes it and leaves no new one, so the second
    // landing is the one that creates a current marker.
    r.world.frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(r.markers(), 0);
    EXPECT_EQ(r.world.count(noiseMarker::kPrevious), 0);

    r.world.run(1);
    picture.onTriggerEnter(r.floor());
    EXPECT_EQ(crashes(), 2);
    EXPECT_EQ(r.markers(), 1);

    // This is 5.2 s after the second landing and 6.2 s after the first. Running one second more
    // would reveal a second rename that came late.
    r.world.run(5.2);
    EXPECT_EQ(r.piece->name, "Tavla(Clone)");
    EXPECT_TRUE(picture.notMore);
    EXPECT_TRUE(r.body().isKinematic);
    EXPECT_FALSE(r.piece->getComponent<engine::BoxCollider>()->enabled());
    r.world.run(1);
    EXPECT_EQ(r.piece->name, "Tavla(Clone)") << "the second landing does not rename it again";
}

TEST(NoiseMaker, IsHeardOnTheFloorAndOnGravelAndGoesFiveSecondsLater) {
    struct Case {
        const char* ground;
        float z;
        bool heard;
    };
    for (Case c : {Case{"floor", 0, true}, Case{"gravel", 20, true}, Case{"a bench", -20, false}}) {
        SCOPED_TRACE(c.ground);
        Room r;
        engine::Object* maker = r.world.instantiate({"Piece"}, {0, 1, c.z}, {});
        auto* trigger = maker->addComponent<engine::SphereCollider>();
        trigger->setTrigger(true);
        trigger->setRadius(0.15f);
        maker->addComponent<noiceObjectFalls>()->spawnObject = {"TempNavObjects"};
        engine::ObjectRef ref = maker->ref();
        r.world.run(1);
        EXPECT_EQ(r.markers(), c.heard ? 1 : 0);
        EXPECT_EQ(r.brain().vexmorHearObject, c.heard);
        EXPECT_EQ(maker->getComponent<engine::Rigidbody>()->isKinematic, c.heard);
        // Makes 5.7 s in all. The drop of about one unit takes under half a second, so at least
        // five seconds have passed since the landing.
        r.world.run(4.7);
        EXPECT_EQ(!ref, c.heard);
    }
}

// Both members are handled as HandObjectFalls. They differ in one rule here: touching the arrow
// does not let the player pass through it.
TEST(HandItems, AreHeardOnTheFloorPutBackWhenLostAndOnlySomeLetThePlayerThrough) {
    for (auto [member, letsThrough] : {std::pair{"HandObjectFalls", true}, std::pair{"arrowFalls", false}}) {
        SCOPED_TRACE(member);
        Room r;
        auto& item = r.drop<HandObjectFalls>(member, {0, 1, 0}, "Hammare");
        ASSERT_TRUE(r.runUntilHeard());
        EXPECT_EQ(r.markers(), 1);
        EXPECT_FALSE(r.body().isKinematic) << "it stays where it lies, free";
        EXPECT_EQ(item.objectResetPos.get(), &r.object("ObjectResetPoint"));

        item.onTriggerEnter(r.player());
        EXPECT_EQ(r.playerPassesThrough(), letsThrough);

        // Off the edge of the floor into the catch volume far below.
        r.piece->setPosition({15, 1, 0});
        // Long enough for the fall into the catch volume, the return to the reset point and the
        // short drop there, which gives the second crash.
        r.world.run(3);
        EXPECT_LT(engine::distance(r.piece->position(), {3, 0, 3}), 0.3f) << "put back at rest, on the floor";
        EXPECT_EQ(r.played("crash"), 2) << "and heard landing there";
        // Unlike the furniture, a hand item keeps its name after landing, however often it falls.
        EXPECT_EQ(r.piece->name, "Hammare");
    }
}

TEST(BoxesAndPlanks, AreHeardAndLetThePlayerThroughTwoSecondsLater) {
    for (const char* member : {"KartongMakeSound", "PlanksMakesSound"}) {
        SCOPED_TRACE(member);
        Room r;
        auto& box = r.drop<KartongMakeSound>(member, {0, 1, 0}, "Kartong");
        ASSERT_TRUE(r.runUntilHeard());
        r.expectHeard();
        EXPECT_EQ(r.markers(), 1);
        // The player's touch is tried at 1.8 s and again at 2.1 s, on either side of the
        // two-second wait. Passage is granted on a touch, so the handler has to be called again
        // after the wait.
        r.world.run(1.8);
        box.onTriggerEnter(r.player());
        EXPECT_FALSE(box.haveMakedSound);
        EXPECT_FALSE(r.playerPassesThrough());
        r.world.run(0.3);
        box.onTriggerEnter(r.player());
        EXPECT_TRUE(box.haveMakedSound);
        EXPECT_TRUE(r.playerPassesThrough());
    }
}

TEST(ImpactSounds, PlayOnTheirOwnSurfaceOnlyAndAreNotHeardByTheEnemy) {
    struct Case {
        const char* component;
        const char* clipField;
        float soundingZ, silentZ;  // the floor and the lawn
    };
    // The first two sound on the floor at z = 0 and stay silent on the lawn at z = 40, and boxFall
    // does the reverse. Running both places shows that the surface decides, not the fall.
    for (Case c : {Case{"onlySound", "ObjectLjud", 0, 40}, Case{"ragdollFallSound", "ObjectLjud", 0, 40},
                   Case{"boxFall", "boxLjud", 40, 0}}) {
        SCOPED_TRACE(c.component);
        for (float z : {c.soundingZ, c.silentZ}) {
            Room r;
            auto& sound = r.drop(c.component, {0, 1, z});
            std::string why;
            // Checked here, unlike the writes in drop(), because a wrong field name would leave
            // the clip unset and let the silent half pass for the wrong reason.
            ASSERT_TRUE(engine::writeField(sound, c.clipField, "thud", why)) << why;
            r.world.run(1);
            EXPECT_EQ(r.played("thud"), z == c.soundingZ ? 1 : 0);
            EXPECT_EQ(r.markers(), 0);
            EXPECT_FALSE(r.brain().vexmorHearObject);
        }
    }
}

TEST(ObjectIsMoving, ThingsInADrawerRideAlongWithIt) {
    for (auto [name, rides] : {std::pair{"Loda", true}, std::pair{"ByroLoda", true}, std::pair{"Hylla", false}}) {
        SCOPED_TRACE(name);
        Room r;
        engine::Object* key = r.world.createObject("Key");
        key->setPosition({0, 3, 0});
        key->addComponent<engine::SphereCollider>()->setTrigger(true);
        key->addComponent<objectIsMoving>();
        engine::Object* drawer = r.world.createObject(name);
        // Starts two units away and is moved to the key after a short run, so the contact begins
        // while the key's component is already at work.
        drawer->setPosition({2, 3, 0});
        drawer->addComponent<engine::BoxCollider>();
        drawer->addComponent<engine::Rigidbody>()->isKinematic = true;
        r.world.run(0.1);
        drawer->setPosition({0.4f, 3, 0});
        r.world.run(0.1);
        EXPECT_EQ(key->parent() == drawer, rides);
        EXPECT_LT(engine::distance(key->position(), {0, 3, 0}), 1e-4f) << "it keeps its place as it is taken along";
        drawer->setPosition({0.4f, 3, 0.35f});
        // No frame runs after the drawer moves: a child follows its parent at once. For the shelf
        // the comparison must be false, as the key is left behind at z = 0.
        EXPECT_EQ(engine::distance(key->position(), {0, 3, 0.35f}) < 1e-4f, rides);
    }
}

TEST(HandObjectMoves, KeepsItsOffsetAndTurnsSmoothlyAfterWhatItFollows) {
    Room r;
    engine::Object* hand = r.world.createObject("Hand");
    engine::Object* held = r.world.createObject("Held");
    held->setPosition({0.3f, 0, 0});
    auto* follow = held->addComponent<handObjectMoves>();
    follow->goFollow = hand->ref();
    follow->speed = 5;
    // This frame lets the follower take its offset of 0.3 in x while the hand is still at the
    // origin. Moving the hand earlier would give another offset.
    r.world.frame(engine::World::kHeadlessFrame);

    hand->setPosition({1, 2, 3});
    hand->setEulerAngles({0, 90, 0});
    r.world.frame(engine::World::kHeadlessFrame);
    // The hand has also turned by 90 degrees, yet the offset is still 0.3 along x: it is kept in
    // world axes and does not swing round with the hand.
    EXPECT_LT(engine::distance(held->position(), {1.3f, 2, 3}), 1e-4f);
    float turned = held->eulerAngles().y;
    EXPECT_GT(turned, 1);
    EXPECT_LT(turned, 20) << "a share of the turn per frame, not all of it";
    r.world.run(3);
    EXPECT_NEAR(held->eulerAngles().y, 90, 0.1f);

    r.world.destroy(hand);
    r.world.run(0.1);
    EXPECT_LT(engine::distance(held->position(), {1.3f, 2, 3}), 1e-4f) << "without a hand it stays where it was";
}
