/*
 * Counts down after a knock-out, then switches the enemy off, moves her to one of four start
 * places and switches her on again. The timed restart and the end of the day share clearKnockOut,
 * which wipes the knock-out state on her brain; only the restart moves her. startTimer gates the
 * countdown, and both paths reload timerCount so that the next knock-out begins with a full wait.
 */
#include "game/days/vexmorRestart.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Difficulty.h"
#include "game/frame/Switch.h"

void vexmorRestart::describe(engine::Fields& f) {
    f("Vexmor", Vexmor);
    f("VexmorBody", VexmorBody);
    f("VexmorStartPos1", VexmorStartPos1);
    f("VexmorStartPos2", VexmorStartPos2);
    f("VexmorStartPos3", VexmorStartPos3);
    f("VexmorStartPos4", VexmorStartPos4);
    f("timerCount", timerCount);
    f("startTimer", startTimer);
    f("RandomNR", RandomNR);
    f("playerFallDead", playerFallDead);
    f.method("noArrow", [this] { noArrow(); });
    f.method("knockOutEndsWithTheDay", [this] { knockOutEndsWithTheDay(); });
}

void vexmorRestart::setKnockedOutTime() {
    switch (game::readDifficulty(world().settings())) {
        case game::Difficulty::Normal:
            timerCount = 30;
            break;
        case game::Difficulty::Easy:
            timerCount = 90;
            break;
        case game::Difficulty::Hard:
        case game::Difficulty::Extreme:
            // With no wait the countdown is below zero as soon as any time passes, so she is back
            // in the first such frame after startTimer goes up.
            timerCount = 0;
            break;
    }
}

void vexmorRestart::update() {
    if (!startTimer) return;
    timerCount -= world().time().deltaTime;
    if (timerCount < 0 || playerFallDead) restart();
}

void vexmorRestart::restart() {
    setActive(Vexmor, false);
    startTimer = false;
    RandomNR = static_cast<float>(world().random().rangeInclusive(1, 4));
    const engine::ObjectRef* places[] = {&VexmorStartPos1, &VexmorStartPos2, &VexmorStartPos3, &VexmorStartPos4};
    // The draw runs from 1 to 4 and the array from 0: a draw of 3 takes places[2], which is
    // VexmorStartPos3.
    const engine::ObjectRef& place = *places[static_cast<int>(RandomNR) - 1];
    if (Vexmor && place) Vexmor->setPosition(place->position());
    setActive(Vexmor, true);
    setActive(VexmorBody, true);
    playerFallDead = false;
    setKnockedOutTime();
    noArrow();
}

void vexmorRestart::clearKnockOut() {
    auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor);
    if (!brain) return;
    // ragdollSpawn has to drop together with the hit flags, because watchdogAndKnockOut takes a
    // new hit only while it is false.
    brain->hitByArrow = brain->hitByGun = brain->bastuKilled = brain->ragdollSpawn = false;
    // The arrow knock-out untags her so nothing hits her twice; back on her
    // feet she must be shootable and seen by the sauna and the cell again.
    if (Vexmor->tag == "Untagged") Vexmor->tag = "vexmor";
    brain->vexmorInBastu = false;
    brain->bastuTimer = 15;
    brain->bastuDoorTimer = 20;
    brain->bastuTimeOff = false;
}

void vexmorRestart::noArrow() {
    clearKnockOut();
    auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor);
    // Without the teddy in the player's hands her speeds are left alone here.
    if (!brain || !brain->playerHaveTeddy) return;
    // She comes back hunting the teddy at once.
    if (auto* agent = brain->navComponent.get()) agent->speed = brain->vexmorsVarSpeed;
    auto* anim = engine::componentOn<engine::Animation>(brain->animationHolder);
    if (auto* walk = anim ? anim->state("Walk") : nullptr) walk->speed = brain->vexmorsAnimSpeed;
}

void vexmorRestart::knockOutEndsWithTheDay() {
    // A fallen body still fading would start the countdown later and pull her
    // away from her morning place in the middle of the next day.
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) {
        for (const engine::TemplateRef* body : {&brain->vexmorRagdoll, &brain->vexmorForceRagdoll}) {
            if (!*body) continue;
            const std::string copy = body->name + "(Clone)";
            // The name is the only link from a body template to its copies, so every object in the
            // world is compared with it.
            for (const auto& o : world().objects())
                if (o->name == copy && !o->destroyed()) world().destroy(o.get());
        }
    }
    startTimer = false;
    playerFallDead = false;
    setKnockedOutTime();
    setActive(VexmorBody, true);
    clearKnockOut();
}
