/*
 * A trap that shuts in three ways: by a shot, which update picks up from beartrapShot, or by an
 * item or the player, which arrive through the trigger. All three go through snap, which shuts it,
 * sets the time it has left and alerts the enemy, and then the noise markers are brought up to
 * date. Markers are shared between traps through the world and told apart by name alone.
 * beartrapOn means the trap is already shut, not that it is armed, and each way checks it first,
 * so a trap snaps once.
 */
#include "game/enemy/BearTrap.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Tags.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"
#include "game/player/Posture.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerInBeartrap.h"

namespace {
// The newest noise carries this name and the one before it the name below; renaming a marker is
// what makes it the previous one.
constexpr const char* kMarker = "TempNavObjects(Clone)";
constexpr const char* kOldMarker = "TempNavObjects(Clone)Old";
constexpr float kShotTrapLife = 10;  // seconds a shot-shut trap stays
constexpr float kItemTrapLife = 20;  // seconds a trap shut by an item stays

// Items that spring the trap when they land in it.
const char* const kItemTags[] = {"vas",    "vas2",      "hammer",   "hanglockkey", "exitkey",     "avbitare",
                                 "safekey", "weaponkey", "armborst", "arrow",       "screwdriver", "plankawalk",
                                 "battery", "kugg1",     "kugg2",    "melon",       "playhousekey", "shotgun"};

// The tag must match exactly, capitals included.
bool isItem(const std::string& tag) {
    return std::any_of(std::begin(kItemTags), std::end(kItemTags), [&](const char* t) { return tag == t; });
}

engine::ObjectRef refTo(engine::Object* o) { return o ? o->ref() : engine::ObjectRef(); }

void setActive(const engine::ObjectRef& ref, bool on) {
    if (engine::Object* o = ref.get()) o->setActive(on);
}

// Puts the enemy into a fresh hearing state: a search under way is dropped and its timer starts
// again from 0.
void hearSnap(EnemyAIVexmor* e) {
    if (!e) return;
    e->timerSearch = 0;
    e->vexmorHearObject = true;
    e->startTimerSearch = e->VexmorSearching = false;
}
}  // namespace

void BearTrap::describe(engine::Fields& f) {
    f("beartrapOn", beartrapOn); f("beartrapShot", beartrapShot); f("Vexmor", Vexmor); f("spawnObject", spawnObject);
    f("joystick", joystick); f("footstepScriptHolder", footstepScriptHolder); f("player", player);
    f("playerHead", playerHead); f("VexmorEye", VexmorEye); f("crawlButtonParent", crawlButtonParent);
    f("crawlButton", crawlButton); f("allBedButtons", allBedButtons); f("gameController", gameController);
    f("ObjectLjud", ObjectLjud); f("BeartrapOnFloor", BeartrapOnFloor); f("timer", timer);
    f("timerStart", timerStart); f("playerStuck", playerStuck);
}

void BearTrap::created() {
    Vexmor = refTo(world().find("VexmorParent"));
    gameController = refTo(world().find("GameController"));
    // Without this the trap would neither count down nor catch the player, as both ask for
    // timerStart.
    timerStart = true;
}

EnemyAIVexmor* BearTrap::enemy() const { return engine::componentOn<EnemyAIVexmor>(Vexmor); }

// Repeated in each update, so catchPlayer, which runs from the trigger, works with links no older
// than the last update.
void BearTrap::lookUpRig() {
    joystick = refTo(world().find("JoystickParent"));
    footstepScriptHolder = refTo(world().find("Main Camera"));
    player = refTo(world().find("Player"));
    playerHead = refTo(world().find("CameraShakeAnim"));
    VexmorEye = refTo(world().find("VexmorEyes"));
    crawlButtonParent = refTo(world().find("CrouchButtonParent"));
    crawlButton = refTo(world().find("PlayerHukarSigButton"));
    allBedButtons = refTo(world().find("AllBedButtons"));
}

void BearTrap::update() {
    lookUpRig();
    // An open trap runs out too. Once it holds the player the countdown stands still and the trap
    // stays.
    if (timerStart && !playerStuck) {
        timer -= world().time().deltaTime;
        if (timer < 0) world().destroy(&object());
    }
    if (!beartrapShot) return;
    // Used up even when the trap is already shut, so a late shot has no effect and does not wait
    // for a later frame.
    beartrapShot = false;
    if (beartrapOn) return;
    snap(kShotTrapLife);
    // A shot only draws her to a noise already under way; without one it leaves a mark of its own.
    if (engine::Object* current = world().find(kMarker)) {
        // Renamed before it is destroyed, because it can still be found until the frame ends and
        // would otherwise pass for the current noise.
        current->name = kOldMarker;
        world().destroy(current);
    } else if (engine::Object* previous = world().find(kOldMarker)) {
        // With only a previous marker left, that one goes and no new one is placed.
        world().destroy(previous);
    } else {
        world().instantiate(spawnObject, object().position(), object().rotation());
    }
}

void BearTrap::onTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag;
    if (tag == "golv") {
        playAtTrap(BeartrapOnFloor);
    } else if (isPlayer(other)) {
        // A player touching a shut trap ends here with nothing done.
        if (timerStart && !beartrapOn) catchPlayer();
    } else if (isItem(tag) && !beartrapOn) {
        snap(kItemTrapLife);
        // Made a previous marker first, so the loop clears it along with the older ones. With one
        // of each it runs twice, and the new marker is then the only one left.
        if (engine::Object* current = world().find(kMarker)) current->name = kOldMarker;
        while (engine::Object* previous = world().find(kOldMarker)) {
            // Without the empty name, find would return the same marker again and the loop would
            // never end.
            previous->name.clear();  // destroyed objects stay findable until the frame ends
            world().destroy(previous);
        }
        world().instantiate(spawnObject, object().position(), object().rotation());
    }
}

// Shut, heard, and gone secondsLeft later unless it holds the player.
void BearTrap::snap(float secondsLeft) {
    beartrapOn = true;
    // Replaces the time left rather than adding to it: a trap with 3 s to go that is shot stays 10
    // s more, and one with 60 s to go also drops to 10.
    timer = secondsLeft;
    // A kinematic body is no longer moved by forces or gravity, so the shut trap stays where it
    // is.
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->isKinematic = true;
    if (auto* anim = object().getComponent<engine::Animation>()) anim->play("Beartrap");
    playAtTrap(ObjectLjud);
    hearSnap(enemy());
}

void BearTrap::catchPlayer() {
    snap(timer);  // while it holds him it no longer counts down, so the time left does not matter
    // This flag, not the timer, keeps the trap in place: update skips the countdown while it is
    // set.
    playerStuck = true;
    if (auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* cc = engine::componentOn<engine::CharacterController>(player)) cc->setHeight(posture::kTrappedHeight);
    if (engine::Object* head = playerHead.get()) head->setLocalPosition(posture::kStandingHead);
    // Lowered together with the new height and head position, so the crawl state does not
    // contradict the posture.
    if (auto* crawl = engine::componentOn<playerCrawl>(crawlButton)) crawl->PlayerHukarSig = false;
    posture::setSpeeds(engine::componentOn<FPSControllerNEW>(player), {0, 0, 0});
    setActive(joystick, false);
    setActive(crawlButtonParent, false);
    setActive(allBedButtons, false);
    // The last noise stays the previous one and fades out by itself; the trap is the new one.
    if (engine::Object* current = world().find(kMarker)) current->name = kOldMarker;
    else if (engine::Object* previous = world().find(kOldMarker)) world().destroy(previous);
    world().instantiate(spawnObject, object().position(), object().rotation());
    if (auto* overlay = engine::componentOn<playerInBeartrap>(gameController)) overlay->playerStuck();
    // Only a trap that caught the player gets this tag; one shut by a shot or an item keeps the
    // tag it had.
    object().tag = "BearTrapActivated";
}

// A trap with no clip set stays silent.
void BearTrap::playAtTrap(const std::string& clip) {
    if (!clip.empty()) world().audio().playAtPoint(clip, object().position(), 1);
}
