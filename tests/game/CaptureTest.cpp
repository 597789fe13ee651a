#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerInBeartrap.h"
#include "tests/game/AfterFirstMorning.h"
#include "tests/game/StandIn.h"

namespace {
enum class Hiding { None, UnderBed, HouseCoffin, BackyardCoffin, Car, KnockedOut, InHole };

// The house after its first morning, with stand-ins for the end of the day.
struct CaughtHouse : AfterFirstMorning {
    engine::Object* player = nullptr;
    playerCrawl* crawl = nullptr;
    playerInBeartrap* overlays = nullptr;

    // He is crouched beforehand so that the capture has something to undo: the checks for standing
    // up would prove nothing on a player who already stood.
    CaughtHouse() {
        player = h.world.findAny("Player");
        StandIn::on(*player, "playerCaught", {"startFOV", "vexmorTakePlayer"});
        crawl = &componentOf<playerCrawl>(*h.world.findAny("HUD/CrouchButtonParent/PlayerHukarSigButton"));
        crawl->crouch();
        overlays = &componentOf<playerInBeartrap>(*h.world.findAny("GameController"));
    }
    // Writes every hiding flag, so at most one is true afterwards and None clears them all. The
    // view, when given, is switched on so that the capture can be seen switching it off.
    void hide(Hiding where, const char* view) {
        e->playerHidingUnderBed = where == Hiding::UnderBed;
        e->playerHidingInCoffin = where == Hiding::HouseCoffin;
        e->playerHidingInCoffinBackyard = where == Hiding::BackyardCoffin;
        e->playerHidingInCar = where == Hiding::Car;
        e->hitByArrow = where == Hiding::KnockedOut;
        e->playerInHole = where == Hiding::InHole;
        // In a hiding place the player object itself is off. In the open, or with her knocked out,
        // he stays active.
        if (where != Hiding::None && where != Hiding::KnockedOut) player->setActive(false);
        if (view) h.world.findAny(view)->setActive(true);
    }
    // Needs both flags; a capture that set just one of them counts as not handed over.
    bool handedOver() {
        return byTypeName::flag(player, "playerCaught", "vexmorTakePlayer") &&
               byTypeName::flag(player, "playerCaught", "startFOV");
    }
    float agentSpeed() { return e->navComponent->speed; }
    // Counts over the whole life of the world's audio record, which is why a fresh house per row
    // matters.
    int strikeSounds() {
        int n = 0;
        for (const auto& s : h.rt.nullAudio()->played) n += s.clip == "playerHit";
        return n;
    }
};

// Compares where the forward and up axes end up, because different angles can mean the same
// rotation: -153.846 and 206.154 degrees, for example. Two axes are needed, since a turn about one
// leaves that one unmoved. A dot product above 0.999 allows about 2.5 degrees per axis.
bool sameRotation(engine::Quat a, engine::Quat b) {
    engine::Vec3 fa = a.rotate({0, 0, 1}), fb = b.rotate({0, 0, 1});
    engine::Vec3 ua = a.rotate({0, 1, 0}), ub = b.rotate({0, 1, 0});
    return engine::dot(fa, fb) > 0.999f && engine::dot(ua, ub) > 0.999f;
}
}  // namespace

TEST(Capture, EveryBranchEndsTheDayOrLeavesItToTheRightOwner) {
    struct Case {
        const char* what;
        bool lastTime;
        Hiding hiding;
        // In the table he is struck exactly when he is handed over and lastTime is set; the plain
        // variant hands him over without a blow.
        bool handedOver, struck;
        const char* standPoint;  // where he is put, or nullptr to stay put
        const char* view;        // the hiding view switched off
        const char* lid;
        float lidAngle;
    };
    const char* houseView = "House/CellarRoom/CoffinHouse/CoffinView";
    const char* yardView = "Backyard/CoffinBackyard/CoffinView";
    const char* carView = "House/Garage/Car/CarHead";
    const char* houseLid = "House/CellarRoom/CoffinHouse/Lid";
    const char* yardLid = "Backyard/CoffinBackyard/Lid";
    const char* houseOut = "House/CellarRoom/PlayerCoffinPos";
    const char* yardOut = "Backyard/PlayerCoffinBYPos";
    const char* carOut = "House/Garage/PlayerCarPos";
    // The last four rows end without a hand-over. Under a bed she still stops, but knocked out or
    // with him in a crawl hole she keeps her speed.
    const Case cases[] = {
        {"in the open", true, Hiding::None, true, true, nullptr, nullptr, nullptr, 0},
        {"in the open, plain variant", false, Hiding::None, true, false, nullptr, nullptr, nullptr, 0},
        {"house coffin", true, Hiding::HouseCoffin, true, true, houseOut, houseView, houseLid, -153.846f},
        {"house coffin, plain variant", false, Hiding::HouseCoffin, true, false, houseOut, houseView, houseLid, -153.846f},
        {"backyard coffin", true, Hiding::BackyardCoffin, true, true, yardOut, yardView, yardLid, 165.669f},
        {"backyard coffin, plain variant", false, Hiding::BackyardCoffin, true, false, yardOut, yardView, yardLid, 165.669f},
        {"car", true, Hiding::Car, true, true, carOut, carView, nullptr, 0},
        {"car, plain variant", false, Hiding::Car, true, false, carOut, carView, nullptr, 0},
        {"under a bed", true, Hiding::UnderBed, false, false, nullptr, nullptr, nullptr, 0},
        {"under a bed, plain variant", false, Hiding::UnderBed, false, false, nullptr, nullptr, nullptr, 0},
        {"she is knocked out", true, Hiding::KnockedOut, false, false, nullptr, nullptr, nullptr, 0},
        {"he is in a crawl hole", true, Hiding::InHole, false, false, nullptr, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaughtHouse t;
        t.e->playerCaughtLastTime = c.lastTime;
        // Set beforehand so that its clearing at the end is a real change.
        t.e->VexmorGonnaSmack = true;
        t.hide(c.hiding, c.view);

        // The checks below run before any frame, so the hand-over, the move to the stand point,
        // the view, the lid and her stop must happen as the routine starts.
        t.e->startRoutine(t.e->Playercaught());
        EXPECT_EQ(t.handedOver(), c.handedOver);
        if (c.standPoint) {
            engine::Vec3 at = t.player->position(), want = t.h.world.findAny(c.standPoint)->position();
            EXPECT_LT((at - want).length(), 1e-3f);
        }
        if (c.handedOver) {
            EXPECT_TRUE(t.player->active()) << "playerCaught lives on him and must run";
            EXPECT_FALSE(t.crawl->PlayerHukarSig) << "stood up";
            EXPECT_FLOAT_EQ(t.h.component<engine::CharacterController>("Player").height(), 2.76f);
            EXPECT_FALSE(t.h.world.findAny("HUD/CrouchButtonParent")->activeSelf());
        }
        if (c.view) {
            EXPECT_FALSE(t.h.world.findAny(c.view)->activeSelf());
        }
        if (c.lid) {
            EXPECT_TRUE(
                sameRotation(t.h.world.findAny(c.lid)->localRotation(), engine::Quat::fromEuler({c.lidAngle, 0, 0})));
        }
        // Under a bed is the one case where she stops without handing him over; otherwise her
        // speed stays at 1.2.
        const bool stopped = c.handedOver || c.hiding == Hiding::UnderBed;
        EXPECT_FLOAT_EQ(t.agentSpeed(), stopped ? 0.f : 1.2f);

        // Time adds up from the start of the routine. The sound must come between 0.55 and 0.65
        // seconds and the blood between 0.85 and 0.95, so the blow is heard before it is seen.
        // Rows without a strike must stay silent and clear throughout.
        t.h.world.run(0.55);
        EXPECT_EQ(t.strikeSounds(), 0);
        t.h.world.run(0.1);
        EXPECT_EQ(t.strikeSounds(), c.struck ? 1 : 0);
        t.h.world.run(0.2);
        EXPECT_FALSE(t.overlays->bloodHitON);
        t.h.world.run(0.1);
        EXPECT_EQ(t.overlays->bloodHitON, c.struck);
        if (c.handedOver) {
            EXPECT_FALSE(t.e->VexmorGonnaSmack);
        }
    }
}
