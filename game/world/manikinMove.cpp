/*
 * Turns the object toward the player for a while after he enters its trigger. onTriggerEnter()
 * raises startStopMoving, update() turns while it is up, and turnForAWhile() lowers it again and
 * finally destroys the object.
 */
#include "game/world/manikinMove.h"

#include "engine/core/World.h"
#include "game/audio/soundEffects.h"
#include "game/frame/Tags.h"

void manikinMove::describe(engine::Fields& f) {
    f("startStopMoving", startStopMoving);
    f("soundPlayed", soundPlayed);
    f("player", player);
    f("damping", damping);
    f("soundHolder", soundHolder);
}

// The player is still switched off in bed when the house opens.
void manikinMove::created() {
    if (engine::Object* p = world().findAny("Player")) player = p->ref();
    if (engine::Object* s = world().findAny("SoundEffects")) soundHolder = s->ref();
}

void manikinMove::update() {
    engine::Object* p = player.get();
    if (!startStopMoving || !p) return;
    engine::Object& self = object();
    const engine::Quat toward = engine::Quat::lookRotation(p->position() - self.position());
    // Each frame covers a share of the angle still left, so the turn slows as it closes in: a 0.02
    // s frame gives 0.02 * 2 = 0.04 of it.
    self.setRotation(engine::Quat::slerp(self.rotation(), toward, world().time().deltaTime * damping));
}

void manikinMove::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    startStopMoving = true;
    if (!soundPlayed) {
        soundPlayed = true;
        if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play("manakinLook");
    }
    startRoutine(turnForAWhile());
}

engine::Routine manikinMove::turnForAWhile() {
    // Each entry runs its own copy, so a later visit cannot put off the end set by the first: 5 +
    // 30 = 35 s.
    co_await engine::seconds(5);
    startStopMoving = false;
    co_await engine::seconds(30);
    world().destroy(&object());
}
