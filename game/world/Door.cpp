/*
 * Drives a door's state from its own animation: update() compares the playing clip with DoorOpen
 * and starts a movement when they disagree. startOpening() and startClosing() change the state at
 * once; the settle routines finish after the kind's delay, giving back tag and collisions. The
 * trigger callbacks use DoorMoving to decide whether a body passes the solid collider. m_kind
 * selects which of these steps apply.
 */
#include "game/world/Door.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Tags.h"

void Door::describeDoor(engine::Fields& f) {
    f("DoorOpen", DoorOpen);
    if (walksThrough()) f("DoorMoving", DoorMoving);
    if (m_kind.lockedClip) f("doorLocked", doorLocked);
    if (m_kind.carves) f("Innerdoor", Innerdoor);
}

void Door::update() {
    engine::Animation* anim = clips();
    if (!anim) return;
    // DoorOpen flips as the movement starts, so the same clip, still playing in later frames, does
    // not start it again.
    if (!DoorOpen && anim->isPlaying(m_kind.openClip)) startOpening();
    if (DoorOpen && anim->isPlaying(m_kind.closeClip)) startClosing();
    // Only a shut door rattles. doorLocked mutes the repeats until holdRattle() clears it; with a
    // hold of 1 s, a clip lasting 2.5 s sounds at about 0, 1 and 2 s.
    if (m_kind.lockedClip && !DoorOpen && !doorLocked && anim->isPlaying(m_kind.lockedClip)) {
        doorLocked = true;
        playSound(lockedSound());
        startRoutine(holdRattle());
    }
}

void Door::startOpening() {
    playSound(openSound());  // before the retag: the unlocking sound reads it
    DoorOpen = true;
    if (walksThrough()) DoorMoving = true;
    if (m_kind.passage == Passage::ColliderOff) colliderOn(false);
    object().tag = "Untagged";
    // Carving begins with the opening and ends only when settleClosed() has run, so it covers both
    // movements.
    if (m_kind.carves) carve(true);
    startRoutine(settleOpen());
}

void Door::startClosing() {
    playSound(closeSound());
    DoorOpen = false;
    if (walksThrough()) DoorMoving = true;
    if (m_kind.passage == Passage::ColliderOff) colliderOn(false);
    object().tag = "Untagged";
    startRoutine(settleClosed());
}

engine::Routine Door::settleOpen() {
    co_await engine::seconds(m_kind.delay);
    object().tag = m_kind.openTag;
    DoorMoving = false;
    if (m_kind.passage == Passage::ColliderOff) colliderOn(true);
    // A negative value leaves the door open. Otherwise only the clip is started here, and update()
    // then runs the ordinary closing. With a delay of 1 and closesItselfAfter 5, that is about 6 s
    // after the opening began.
    if (m_kind.closesItselfAfter < 0) co_return;
    co_await engine::seconds(m_kind.closesItselfAfter);
    if (engine::Animation* anim = clips()) anim->play(m_kind.closeClip);
}

engine::Routine Door::settleClosed() {
    co_await engine::seconds(m_kind.delay);
    object().tag = m_kind.closedTag;
    if (m_kind.carves) carve(false);
    doorLocked = false;
    DoorMoving = false;
    if (m_kind.passage == Passage::ColliderOff) colliderOn(true);
}

engine::Routine Door::holdRattle() {
    co_await engine::seconds(m_kind.rattleHold);
    doorLocked = false;
}

void Door::onTriggerEnter(engine::Collider& other) {
    if (!walksThrough()) return;
    // While the door moves, the player alone is let through. At a still door an entering body has
    // its collisions switched back on, except that OnlyThePlayer kinds leave everyone else's
    // untouched.
    if (DoorMoving) {
        if (isPlayer(other)) letThrough(other, true);
    } else if (m_kind.passage == Passage::PlayerWalksThrough || isPlayer(other)) {
        letThrough(other, false);
    }
}

// A player let through while the door moved gets his collisions back once
// he is out of its volume; otherwise, had it settled while he stood in it,
// he would walk through the shut door from then on.
void Door::onTriggerExit(engine::Collider& other) {
    if (walksThrough() && isPlayer(other)) letThrough(other, false);
}

void Door::letThrough(engine::Collider& other, bool through) {
    engine::Collider* own = solidCollider();
    auto* physics = engine::PhysicsWorld::of(world());
    if (own && physics && &other != own) physics->ignoreCollision(*own, other, through);
}

// Without an audio source or a clip name the door stays silent, but its state still changes.
void Door::playSound(const std::string& clip) {
    auto* source = object().getComponent<engine::AudioSource>();
    if (source && !clip.empty()) source->playOneShot(clip, 1);
}

engine::Animation* Door::clips() const {
    // Only a successful lookup is kept; while there is no animation, each call searches again.
    if (!m_clips) m_clips = object().getComponent<engine::Animation>();
    return m_clips;
}

engine::Collider* Door::solidCollider() const {
    // The first collider that is not a trigger stands for the door, so the volume that notices the
    // player is never the one switched off.
    for (auto& c : object().components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()); collider && !collider->isTrigger())
            return collider;
    return nullptr;
}

bool Door::walksThrough() const {
    return m_kind.passage == Passage::PlayerWalksThrough || m_kind.passage == Passage::OnlyThePlayer;
}

void Door::carve(bool on) {
    if (auto* obstacle = Innerdoor.get()) obstacle->carving = on;
}

void Door::colliderOn(bool on) {
    if (engine::Collider* own = solidCollider()) own->setEnabled(on);
}

void HingedDoor::describe(engine::Fields& f) {
    Door::describeDoor(f);
    f("doorOpen", doorOpen);
    f("doorClose", doorClose);
}

void LockableDoor::describe(engine::Fields& f) {
    HingedDoor::describe(f);
    f("doorLockedLjud", doorLockedLjud);
    f("doorUnLockedLjud", doorUnLockedLjud);
}

std::string LockableDoor::openSound() const {
    return object().tag == "innerdoorLocked" ? doorUnLockedLjud : doorOpen;
}

void CupboardDoor::describe(engine::Fields& f) {
    Door::describeDoor(f);
    f("doorLjud", doorLjud);
}
