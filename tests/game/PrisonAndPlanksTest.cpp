/*
 * Walks bodies through a trigger volume and checks what the component on that volume does to the
 * enemy's state and to the objects it refers to. Each test builds a small world in code, adds the
 * component under test to the shared volume and fills in its references before anything moves. The
 * prison tests then read flags on the enemy component, while the planks test reads the planks'
 * rigid bodies and whether the volume still exists.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/world/stopVexmor.h"
#include "game/world/vexmorClosePrisondoor.h"
#include "tests/game/GameFixture.h"
#include "tests/game/StandIn.h"
#include "tests/game/Walk.h"

using engine::SettingsStore;

namespace {
const engine::Vec3 kAway{0, 0, -6};
const engine::Vec3 kInVolume{0, 0, 0};

// A few objects built in code: her, the player, and a volume at the origin.
struct Volumes {
    // The order of these members matters, because they are initialised from top to bottom: body()
    // uses w, which refers into h, and e is added to the object her points to.
    House h{SettingsStore::inMemory()};
    engine::World& w = h.world;
    engine::Object* her = body("VexmorParent", "vexmor", {0, 0, -6});
    engine::Object* player = body("Player", "Player", {6, 0, 6});
    EnemyAIVexmor* e = her->addComponent<EnemyAIVexmor>();
    engine::Object* volume = w.createObject("Volume");

    Volumes() {
        e->setEnabled(false);  // her brain stays out of it
        auto* box = volume->addComponent<engine::BoxCollider>();
        box->setTrigger(true);
        // With the volume at y = 1 this reaches from 0 to 2 in height and from -1 to 1 across, so
        // a body at kInVolume has its capsule's centre in the middle, while kAway lies well
        // outside.
        box->setSize({2, 2, 2});
        volume->setPosition({0, 1, 0});
    }
    engine::Object* body(const char* name, const char* tag, engine::Vec3 at) {
        engine::Object* o = w.createObject(name);
        o->tag = tag;
        o->setPosition(at);
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* capsule = o->addComponent<engine::CapsuleCollider>();
        capsule->setRadius(0.3f);
        capsule->setCenter({0, 1, 0});
        return o;
    }
    void visit() {
        walk(w, *her, kInVolume);
        walk(w, *her, kAway);
    }
};
}  // namespace

TEST(PrisonDoor, HerFirstVisitMakesHerStandGuardAndALaterOneEndsIt) {
    Volumes v;
    auto* cell = v.volume->addComponent<vexmorClosePrisondoor>();
    cell->vexmor = v.her->ref();
    engine::Object* noise = v.w.createObject("PrisonNoise");
    cell->noiceObjects = noise->ref();
    engine::Object* lamp = v.w.createObject("Kameralampa");
    StandIn::on(*lamp, "camLampBlink", {"soundOff"});
    cell->camSound = lamp->ref();
    // Set beforehand, so that the check for false below shows the visit cleared it.
    v.e->vexmorHearObject = true;

    v.visit();
    EXPECT_TRUE(v.e->prisondoorClosed);
    EXPECT_TRUE(v.e->startTimerSearch);
    EXPECT_FLOAT_EQ(v.e->timerSearch, 4);
    EXPECT_FALSE(v.e->vexmorHearObject);
    EXPECT_FALSE(noise->activeSelf());
    EXPECT_TRUE(byTypeName::flag(lamp, "camLampBlink", "soundOff"));

    v.visit();
    EXPECT_FALSE(v.e->prisondoorClosed);
}

TEST(PrisonDoor, NoGuardWhileSheSeesHimOrAfterHeWalkedOut) {
    struct Case {
        const char* what;
        bool seesHim, heWalkedOut;
    };
    for (Case c : {Case{"she sees him", true, false}, Case{"he walked out of the cell", false, true}}) {
        SCOPED_TRACE(c.what);
        Volumes v;
        auto* cell = v.volume->addComponent<vexmorClosePrisondoor>();
        cell->vexmor = v.her->ref();
        // Both flags start true so that his own walk through the volume can be seen to clear them.
        // In the other case they stay set, which leaves seePlayer as the one thing that can hold
        // the guard back.
        v.e->playerInPrison = v.e->playerHiding = true;
        if (c.heWalkedOut) {
            walk(v.w, *v.player, kInVolume);
            EXPECT_FALSE(v.e->playerInPrison);
            EXPECT_FALSE(v.e->playerHiding);
            walk(v.w, *v.player, {6, 0, 6});
        }
        v.e->seePlayer = c.seesHim;
        v.visit();
        EXPECT_FALSE(v.e->prisondoorClosed);
        EXPECT_FALSE(cell->firstTime);
    }
}

TEST(Planks, SheTearsDownThePlanksStillUpOnceAndTheVolumeGoes) {
    Volumes v;
    auto* tear = v.volume->addComponent<stopVexmor>();
    engine::ObjectRef* fields[] = {&tear->planka1, &tear->planka2, &tear->planka3};
    const char* names[] = {"PlankaVind", "PlankaVind2", "PlankaVind3"};
    std::vector<engine::Object*> planks;
    for (int i = 0; i < 3; ++i) {
        engine::Object* p = v.w.createObject(names[i]);
        p->setPosition({3.0f + i, 5, 0});
        p->addComponent<engine::BoxCollider>();
        p->addComponent<engine::Rigidbody>()->isKinematic = true;
        *fields[i] = p->ref();
        planks.push_back(p);
    }
    // The field still refers to this plank, so its changed name is all that tells it from the two
    // still up; it must stay kinematic.
    planks[1]->name = "PlankaVindTaken";  // the player pulled this one off already

    walk(v.w, *v.her, kInVolume);
    for (int i : {0, 2}) {
        EXPECT_FALSE(planks[i]->getComponent<engine::Rigidbody>()->isKinematic) << names[i];
        EXPECT_EQ(planks[i]->tag, "plankawalk") << names[i];
    }
    EXPECT_TRUE(planks[1]->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(v.w.count("Volume"), 0);
}
