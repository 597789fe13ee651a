// The crossbow, the shotgun and its workbench, and the picture an arrow
// knocks off the wall.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/BearTrap.h"
#include "game/items/Crossbow.h"
#include "game/items/Shotgun.h"
#include "game/items/pickUp.h"
#include "game/items/rivNerTavla.h"
#include "tests/game/MachineRoom.h"

using engine::Vec3;

namespace {
// The player's view at the origin looking north along +z, a wall ahead, and
// the hands (their pickUp switched off: only its fields are read here).
struct Range {
    MachineRoom room;
    engine::Object& eye = *room.world.createObject("SeeRay");
    engine::Object& spawn = *room.world.createObject("BulletSpawn");
    engine::Object& wall = *room.world.createObject("Wall");
    pickUp& hands = *room.world.createObject("Hands")->addComponent<pickUp>();

    Range() {
        hands.setEnabled(false);
        eye.setPosition({0, 2, 0});
        spawn.setPosition({0.2f, 1.8f, 0.5f});
        wall.setPosition({0, 2, 12});
        // The box is 0.2 thick around z 12, so its near face is at z 11.9: the point a level view
        // from the eye meets, and the one the first test aims its expected direction at.
        wall.addComponent<engine::BoxCollider>()->setSize({20, 6, 0.2f});
    }
    void turnAway() { eye.setRotation(engine::Quat::fromEuler({0, 180, 0})); }  // toward open space
    ShootArrow& crossbow() {
        auto* s = room.world.createObject("ShootArrowRay")->addComponent<ShootArrow>();
        s->SeeRay = eye.ref();
        s->bulletSpawn = spawn.ref();
        s->arrow = {"Flying"};
        s->arrowCheckHolder = hands.object().ref();
        s->soundHolder = room.object("SoundEffects").ref();
        hands.haveArrow = hands.armborstArrowOK = true;
        return *s;
    }
    int arrowsFlying() const { return room.world.count("Flying(Clone)"); }
    engine::Object* flying() const { return room.world.find("Flying(Clone)"); }
};
}  // namespace

TEST(Crossbow, FiresTowardWhatTheViewRestsOnAndUnloads) {
    Range r;
    ShootArrow& bow = r.crossbow();
    bow.shooting = true;
    r.room.world.frame(engine::World::kHeadlessFrame);
    ASSERT_EQ(r.arrowsFlying(), 1);
    const Vec3 v = r.flying()->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.length(), ShootArrow::kArrowSpeed, 0.5f);
    // From the spawn point (0.2, 1.8, 0.5) this is (-0.2, 0.2, 11.4) before it is scaled to length
    // 1. A dot product above 0.999 between unit vectors allows about 2.6 degrees between them.
    const Vec3 toHit = (Vec3{0, 2, 11.9f} - r.spawn.position()).normalized();
    EXPECT_GT(dot(v.normalized(), toHit), 0.999f) << "from the spawn point to where the view meets the wall";
    EXPECT_FALSE(bow.shooting);
    EXPECT_FALSE(r.hands.armborstArrowOK);
    EXPECT_FALSE(r.hands.haveArrow);
    EXPECT_EQ(r.room.played("crossbowShot"), 1);
}

TEST(Crossbow, AShotAskedForWhileAimingAtNothingIsDroppedForGood) {
    Range r;
    r.turnAway();
    ShootArrow& bow = r.crossbow();
    bow.shooting = true;
    r.room.run(0.1);
    EXPECT_FALSE(bow.shooting);
    r.eye.setRotation({});  // the wall comes into view
    r.room.run(0.5);
    EXPECT_EQ(r.arrowsFlying(), 0) << "it never goes off by itself later";
    EXPECT_TRUE(r.hands.armborstArrowOK);
}

TEST(Crossbow, AShotPendingWhenTheCrossbowIsPutDownIsGoneWhenItComesBack) {
    Range r;
    ShootArrow& bow = r.crossbow();
    bow.object().setActive(false);  // put down before its next frame
    // Asked for while the object is inactive, so no frame can use the request up before the
    // crossbow returns. If it survived the switch back on, the second run would fire it and the
    // count would be 1.
    bow.shooting = true;
    r.room.run(0.1);
    bow.object().setActive(true);  // taken and loaded again
    r.room.run(0.1);
    EXPECT_EQ(r.arrowsFlying(), 0);
}

TEST(Crossbow, FiredPressedAgainstAWallTheArrowFliesAlongTheView) {
    Range r;
    // The wall now spans z 0.2 to 0.4. The view meets it at z 0.2 while the arrow starts at z 0.5,
    // so aiming from the spawn point at that hit would send the arrow backward, with a z part of
    // -0.3.
    r.wall.setPosition({0, 2, 0.3f});  // between the eye and the spawn point
    ShootArrow& bow = r.crossbow();
    bow.shooting = true;
    r.room.world.frame(engine::World::kHeadlessFrame);
    ASSERT_EQ(r.arrowsFlying(), 1);
    const Vec3 v = r.flying()->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(v.length(), ShootArrow::kArrowSpeed, 0.5f) << "never a zero or backward direction";
    EXPECT_GT(v.z, 29);
}

namespace {
// Her body a few units north of a flying arrow, with her wide volume around it.
struct Target {
    MachineRoom room;
    engine::Object& her = room.object("VexmorParent");

    Target() {
        her.setPosition({0, 0, 6});
        auto* body = her.addComponent<engine::CapsuleCollider>();
        body->setRadius(0.4f);
        body->setCenter({0, 1.2f, 0});
        auto* around = her.addComponent<engine::SphereCollider>();
        around->setTrigger(true);
        around->setRadius(2.4f);
        her.addComponent<engine::Rigidbody>()->isKinematic = true;
    }
    // Gravity is off so that the arrow's path is the one walk gives it. The reference is good only
    // while the flying arrow exists, so later checks look things up by name.
    engine::Object& arrow(Vec3 at) {
        engine::Object* a = room.world.instantiate({"Flying"}, at, {});
        a->getComponent<engine::Rigidbody>()->useGravity = false;
        return *a;
    }
};
}  // namespace

TEST(FlyingArrow, HitsHerBodyOnceWithinTwoSecondsSticksAndLiesAsAnArrowTwoSecondsLater) {
    Target t;
    engine::Object& a = t.arrow({0, 1.2f, 2});
    // A walk is 21 frames of 0.02 s, or 0.42 s. The two approaches therefore end 0.84 s after the
    // arrow appears, inside the two seconds in which it can hit.
    walk(t.room.world, a, {0, 1.2f, 3.2f});
    EXPECT_FALSE(t.room.brain().hitByArrow) << "her wide volume is not her body";
    walk(t.room.world, a, {0, 1.2f, 6});
    EXPECT_TRUE(t.room.brain().hitByArrow);
    EXPECT_TRUE(a.getComponent<engine::Rigidbody>()->isKinematic);
    // Cleared by hand, so that a second hit while the arrow leaves her and comes back would show
    // as the flag rising again.
    t.room.brain().hitByArrow = false;
    walk(t.room.world, a, {0, 1.2f, 5});
    walk(t.room.world, a, {0, 1.2f, 6});
    EXPECT_FALSE(t.room.brain().hitByArrow) << "at most once";
    // She steps sideways from x 0 to x 1 while the arrow is left alone, so it can get to x 1 only
    // by following her.
    t.her.setPosition({1, 0, 6});
    t.room.world.frame(engine::World::kHeadlessFrame);
    EXPECT_NEAR(a.position().x, 1, 0.05f) << "it sticks in her";
    // At least 0.84 s of walking since the hit plus these 2 s outlast the arrow's two seconds in
    // her. The next check goes by name, since the object behind a is expected to be gone.
    t.room.run(2);
    EXPECT_FALSE(t.room.world.find("Flying(Clone)"));
    EXPECT_EQ(t.room.world.count("Lying(Clone)"), 1);
}

TEST(FlyingArrow, ReachingHerAfterTwoSecondsDoesNothing) {
    Target t;
    engine::Object& a = t.arrow({0, 1.2f, 0});
    t.room.run(2.05);
    walk(t.room.world, a, {0, 1.2f, 6});
    EXPECT_FALSE(t.room.brain().hitByArrow);
}

TEST(FlyingArrow, AnArrowStuckInHerIsNotLostWhenSheIsSwitchedOff) {
    Target t;
    engine::Object& a = t.arrow({0, 1.2f, 2});
    walk(t.room.world, a, {0, 1.2f, 6});
    ASSERT_TRUE(t.room.brain().hitByArrow);
    t.her.setActive(false);  // the cradle or the end of the day sends her back
    // Longer than the two seconds the arrow stays in her. If its countdown stopped when she is
    // switched off, no lying arrow would appear.
    t.room.run(2.1);
    EXPECT_EQ(t.room.world.count("Lying(Clone)"), 1) << "the player can take it again";
}

namespace {
struct Gun {
    Range r;
    engine::Object& her = r.room.object("VexmorParent");
    engine::Object& noiseAt = *r.room.world.createObject("NoiceDP");
    engine::Object& gunModel = *r.room.world.createObject("oldShotgun");
    shootGun& gun = *r.room.world.createObject("ShootRay")->addComponent<shootGun>();

    Gun() {
        // Left on, the wall would stop a shot at z 11.9, and a miss at 14 units would say nothing
        // about the gun's reach.
        r.wall.setActive(false);
        her.addComponent<engine::CapsuleCollider>()->setRadius(0.4f);
        her.addComponent<engine::Rigidbody>()->isKinematic = true;
        gunModel.addComponent<engine::Animation>()->clips = {"Shoot"};
        gun.SeeRay1 = r.eye.ref();
        gun.Vexmor = her.ref();
        gun.ammoCheckHolder = r.hands.object().ref();
        gun.soundHolder = r.room.object("SoundEffects").ref();
        gun.vexmorHearSound = {"TempNavObjects"};
        gun.noiceDP = noiseAt.ref();
        gun.shotgunAnim = gunModel.ref();
        r.hands.oldShotgunLoaded = true;
    }
    // Fires within a single frame. It does not reload: oldShotgunLoaded is set in the constructor
    // alone, so a second call on the same Gun runs with the flag already cleared by the first.
    void fire() {
        gun.shooting = true;
        r.room.world.frame(engine::World::kHeadlessFrame);
    }
};
}  // namespace

TEST(Shotgun, HitsHerWithinThirteenUnitsAndEveryShotIsHeardAndUsesTheCartridge) {
    // Her capsule has a radius of 0.4, so its near side is about 11.6 and 13.6 units away: one on
    // each side of thirteen.
    for (float away : {12.0f, 14.0f}) {
        SCOPED_TRACE(away);
        Gun g;
        g.her.setPosition({0, 1, away});
        g.r.room.run(0.05);
        g.fire();
        // The hit is the one result that depends on the distance. The checks below hold for both,
        // so a miss also spends the cartridge and makes its noise.
        EXPECT_EQ(g.r.room.brain().hitByGun, away < ShootArrow::kReach && away < shootGun::kReach);
        EXPECT_FALSE(g.r.hands.oldShotgunLoaded);
        EXPECT_EQ(g.r.room.played("gunShot"), 1);
        EXPECT_EQ(g.r.room.world.count("TempNavObjects(Clone)"), 1) << "its noise is placed";
        EXPECT_FALSE(g.gun.shooting);
    }
}

TEST(Shotgun, PushesWhatItHitsAndSnapsABearTrapShut) {
    Gun g;
    engine::Object& crate = g.r.room.heldBody("Crate", {0, 2, 5});
    // A kinematic body ignores pushes, so it is released here; without gravity it stays at height
    // 2 in the line of fire.
    crate.getComponent<engine::Rigidbody>()->isKinematic = false;
    crate.getComponent<engine::Rigidbody>()->useGravity = false;
    g.r.room.run(0.05);
    g.fire();
    g.r.room.world.frame(0.02f);
    EXPECT_GT(crate.getComponent<engine::Rigidbody>()->velocity().z, 1);
    EXPECT_FALSE(g.r.room.brain().hitByGun);

    crate.setActive(false);
    engine::Object& trap = g.r.room.heldBody("BearTrap", {0, 2, 5});
    trap.tag = "beartrap";
    auto* bt = trap.addComponent<BearTrap>();
    // Switched off so that the trap's own update cannot act on the flag; what is read is the mark
    // the shot leaves on it.
    bt->setEnabled(false);
    g.r.room.run(0.05);
    g.fire();
    EXPECT_TRUE(bt->beartrapShot);
}

TEST(Workbench, PartsCarriedToItAreLaidInAnyOrderAndTheThirdAssemblesTheShotgun) {
    const items::Item orders[][3] = {{items::GunDel1, items::GunDel2, items::GunDel3},
                                     {items::GunDel3, items::GunDel1, items::GunDel2}};
    for (const auto& order : orders) {
        MachineRoom room;
        pickUp& hands = *room.world.createObject("Hands")->addComponent<pickUp>();
        hands.setEnabled(false);
        engine::Object& bench = room.volume("WorkbenchTrigger", {0, 1, 0});
        auto* d = bench.addComponent<DeliverShotgunParts>();
        d->Player = hands.object().ref();
        d->placeObjectSound = "laid";
        // Pointers to the component's own fields, so the loop can fill them by index: entry 0
        // belongs to GunDel1, entry 2 to GunDel3.
        engine::ObjectRef* tables[] = {&d->shotgunPart1Table, &d->shotgunPart2Table, &d->shotgunPart3Table};
        engine::ObjectRef* handModels[] = {&d->shotgunPart1Hand, &d->shotgunPart2Hand, &d->shotgunPart3Hand};
        for (int i = 0; i < 3; ++i) {
            engine::Object* t = room.world.createObject("Table" + std::to_string(i + 1));
            t->setActive(false);
            *tables[i] = t->ref();
            *handModels[i] = room.world.createObject("Hand" + std::to_string(i + 1))->ref();
        }
        engine::Object& shotgun = *room.world.createObject("Shotgun");
        engine::Object& ammo = *room.world.createObject("MoreAmmo");
        shotgun.setActive(false);
        ammo.setActive(false);
        d->Shotgun = shotgun.ref();
        d->moreAmmo = ammo.ref();
        for (int k = 0; k < 3; ++k) {
            // Turns the item into an index, which relies on the three GunDel items having
            // consecutive values in this order: GunDel3 gives 2.
            const int part = order[k] - items::GunDel1;
            hands.item(order[k]).held = true;
            room.walkTo({0, 1.38f, 0});
            EXPECT_FALSE(hands.item(order[k]).held);
            EXPECT_FALSE((*handModels[part])->activeSelf());
            EXPECT_EQ(room.played("laid"), k + 1);
            EXPECT_EQ(shotgun.activeSelf(), k == 2);
            // The third delivery clears the tables as the shotgun appears, so its own table is not
            // expected to show; the check after the loop covers all three.
            if (k < 2) {
                EXPECT_TRUE((*tables[part])->activeSelf());
            }
            // The player has to step out, since the next part is laid on entering the volume
            // again.
            room.leave();
        }
        EXPECT_TRUE(ammo.activeSelf());
        for (auto* t : tables) EXPECT_FALSE((*t)->activeSelf()) << "the parts became the shotgun";
    }
}

TEST(WallPicture, AnArrowOrThePlayerKnocksItDownAndNothingElse) {
    for (const char* tag : {"arrow", "Player", "Untagged"}) {
        SCOPED_TRACE(tag);
        MachineRoom room;
        engine::Object& picture = room.heldBody("TavlaKitchen", {0, 2, 3});
        picture.addComponent<rivNerTavla>();
        engine::Object& thing = room.heldBody("Thing", {0, 2, 8});
        thing.tag = tag;
        walk(room.world, thing, {0, 2, 3.5f});
        // The picture hangs as long as its body is kinematic. Untagged is the control: the same
        // approach must leave it hanging.
        EXPECT_EQ(picture.getComponent<engine::Rigidbody>()->isKinematic, std::string(tag) == "Untagged");
    }
}
