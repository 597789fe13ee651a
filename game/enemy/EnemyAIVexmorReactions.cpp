// The brain's big moments: the capture, the three knock-outs and the sauna.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/platform/SettingsStore.h"
#include "game/audio/soundEffects.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/playerCaught.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerInBeartrap.h"
#include "game/world/BastuTrigger.h"

namespace {

constexpr float kDoorGiveTime = 30;  // seconds after the door turned locked until it swings open on its own

// Where she puts the player when she drags him out of a hiding place.
struct HidingPlace {
    engine::ObjectRef EnemyAIVexmor::* standPoint;
    engine::ObjectRef EnemyAIVexmor::* view;
    engine::ObjectRef EnemyAIVexmor::* lid;  // nullptr: the car has none to throw open
    float lidAngle;                          // degrees about the lid's hinge
    const char* outSound;                    // sound-bank operation, or nullptr
};
const HidingPlace kHouseCoffin{&EnemyAIVexmor::PlayerCoffinPos, &EnemyAIVexmor::coffinHead1,
                               &EnemyAIVexmor::coffinLock, -153.846f, nullptr};
const HidingPlace kBackyardCoffin{&EnemyAIVexmor::PlayerCoffinBYPos, &EnemyAIVexmor::coffinHead2,
                                  &EnemyAIVexmor::coffinLockBY, 165.669f, nullptr};
const HidingPlace kCar{&EnemyAIVexmor::PlayerCarPos, &EnemyAIVexmor::carHead, nullptr, 0, "CarOut"};

const HidingPlace* hidingPlaceOf(const EnemyAIVexmor& e) {
    if (e.playerHidingInCoffin) return &kHouseCoffin;
    if (e.playerHidingInCoffinBackyard) return &kBackyardCoffin;
    if (e.playerHidingInCar) return &kCar;
    return nullptr;
}

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::Object* o = ref.get()) o->setActive(on);
}

void playSound(const engine::ObjectRef& bankHolder, const char* operation) {
    if (auto* bank = engine::componentOn<soundEffects>(bankHolder)) bank->play(operation);
}

// The body that carries playerCaught; the creation-time link stands in when the scene leaves Player empty.
engine::Object* playerBody(const EnemyAIVexmor& e) { return e.Player ? e.Player.get() : e.player.get(); }

// The player comes out where he can be seen and struck: his body back on, the hiding view off.
void pullOut(const EnemyAIVexmor& e, const HidingPlace& place) {
    engine::Object* body = playerBody(e);
    if (engine::Object* to = (e.*place.standPoint).get(); to && body) body->setPosition(to->position());
    if (body) body->setActive(true);
    setActive(e.*place.view, false);
    if (engine::Object* lid = place.lid ? (e.*place.lid).get() : nullptr)
        lid->setLocalEulerAngles({place.lidAngle, 0, 0});
    if (place.outSound) playSound(e.playerSounds, place.outSound);
}

void standPlayerUp(const EnemyAIVexmor& e) {
    if (auto* crawl = engine::componentOn<playerCrawl>(e.playerHukaKnapp)) crawl->standUp();
    setActive(e.playerHukaKnappParent, false);
}

// From here on playerCaught on the player runs the end of the day.
void handOver(const EnemyAIVexmor& e) {
    engine::Object* body = playerBody(e);
    auto* caught = body ? body->getComponent<playerCaught>() : nullptr;
    if (!caught) return;
    caught->startFOV = caught->vexmorTakePlayer = true;
    caught->holdTrapRelease(true);
}

// One notice per difficulty says how long she stays away; an unknown difficulty shows none.
void showGoneNotice(EnemyAIVexmor& e) {
    const engine::ObjectRef* notices[] = {&e.vexmorGoneText1, &e.vexmorGoneText2, &e.vexmorGoneText3,
                                          &e.vexmorGoneText4};
    int difficulty = e.world().settings().getInt("DiffData");
    if (difficulty < 0 || difficulty > 3) return;
    if (auto* notice = engine::componentOn<VexmorGoneText>(*notices[difficulty])) notice->textOnOff = true;
}

// Her body is swapped for a fallen one, unless an ending is playing.
void fallDown(EnemyAIVexmor& e, const engine::TemplateRef& fallenBody) {
    if (byTypeName::flag(e.gameController.get(), "playerDead", "endSceneRunning")) return;
    e.world().instantiate(fallenBody, e.object().position(), e.object().rotation());
    setActive(e.vexmorDisaper, false);
    showGoneNotice(e);
}

}  // namespace

engine::Routine EnemyAIVexmor::Playercaught() {
    if (knockedOut() || playerInHole) co_return;
    if (playerHidingUnderBed) {  // the under-bed end of the day has taken over
        setAgentSpeed(0);
        co_return;
    }
    // Pulled out in either variant: left inside, playerCaught would never run and the day never end.
    const HidingPlace* place = hidingPlaceOf(*this);
    if (place) pullOut(*this, *place);
    if (!playerCaughtLastTime) {
        standPlayerUp(*this);
        if (atRest()) crossFade("idle");
        handOver(*this);
        VexmorGonnaSmack = false;
        setAgentSpeed(0);
        co_return;
    }
    if (!place) playerNearVexmor = VexmorGonnaSmack = false;
    setAgentSpeed(0);
    standPlayerUp(*this);
    crossFade("Hit");
    handOver(*this);
    co_await engine::seconds(0.6);
    playSound(playerSounds, "playerGetHit");
    co_await engine::seconds(0.3);
    if (auto* overlay = engine::componentOn<playerInBeartrap>(gameController)) overlay->playerHit();
    if (place) VexmorGonnaSmack = false;
    setAgentSpeed(0);
}

engine::Routine EnemyAIVexmor::vexmorHitByArrow() {
    co_await engine::seconds(3);  // the fall clip plays out first
    fallDown(*this, vexmorRagdoll);
}

void EnemyAIVexmor::vexmorHitByGun() { fallDown(*this, vexmorForceRagdoll); }

void EnemyAIVexmor::bastuCountdown() {
    if (!vexmorInBastu) return;
    const float dt = world().time().deltaTime;
    // The barred door stops holding her: the door probe then treats it as an ordinary locked door.
    auto doorGivesWay = [this] {
        bastuTimeOff = true;
        if (engine::Object* door = bastuDoor.get()) door->tag = "innerdoorLocked";
        if (auto* carve = bastuDoorCarv.get()) carve->carving = false;
    };
    if (bastuswitchOn && bastuBomNere) {
        bastuTimer -= dt;
        bastuDoorTimer -= dt;
        if (bastuTimer <= 0) {
            vexmorInBastu = false;
            bastuKilled = true;
            startRoutine(vexmorHitByArrow());
        }
        if (!bastuTimeOff && bastuDoorTimer <= 0) doorGivesWay();
    }
    if (!vexmorInBastu || bastuswitchOn) return;
    if (!bastuBomNere) {
        bastuDoorTimer = sauna::kDoorHoldTime;
        return;
    }
    if (!bastuTimeOff) {
        bastuDoorTimer -= dt;
        if (bastuDoorTimer <= 0) {
            doorGivesWay();
            StartbastuSafeTimer = true;
        }
    }
    if (StartbastuSafeTimer) {
        bastuSafeTimer += dt;
        if (bastuSafeTimer >= kDoorGiveTime) {
            StartbastuSafeTimer = false;
            if (auto* anim = engine::componentOn<engine::Animation>(bastuDoor)) anim->play("InnerdoorOpen");
        }
    }
}
