/*
 * Moves the player through a window in either direction. jumpOut and jumpIn describe their
 * direction in a Side, and jump does the shared start: player off, camera and hole collider on,
 * clips and sound fades started. After the wait, land places the player, switches him on and turns
 * the camera and collider off. The window volumes work apart from this, setting flags in
 * openDoors.
 */
#include "game/world/PlayerWindowController.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/audio/backgroundSound.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/PlayClip.h"
#include "game/frame/Tags.h"
#include "game/world/openDoors.h"

void PlayerWindowController::describe(engine::Fields& f) {
    f("player", player);
    f("vexmor", vexmor);
    f("window", window);
    f("camIndoor", camIndoor);
    f("camOutdoor", camOutdoor);
    f("PlayerOutPos", PlayerOutPos);
    f("PlayerInPos", PlayerInPos);
    f("crouchButton", crouchButton);
    f("holeCollider", holeCollider);
    f("SoundOut", SoundOut);
    f("SoundIn", SoundIn);
    f.method("jumpOut", [this] { jumpOut(); });
    f.method("jumpIn", [this] { jumpIn(); });
}

void PlayerWindowController::jumpOut() {
    jump({camIndoor, "CamInToOut", SoundOut, SoundIn, PlayerOutPos, -180, 2.1f});
}

void PlayerWindowController::jumpIn() {
    jump({camOutdoor, "CamOutToIn", SoundIn, SoundOut, PlayerInPos, 0, 1.75f});
}

void PlayerWindowController::jump(const Side& side) {
    if (auto* e = engine::componentOn<EnemyAIVexmor>(vexmor)) e->seePlayer = false;
    if (player) player->setActive(false);
    if (side.cam) side.cam->setActive(true);
    if (holeCollider) holeCollider->setActive(true);
    playClip(window.get(), "WindowOpenClose");
    playClip(side.cam.get(), side.camClip);
    // Going out, SoundOut gets fadeDown and SoundIn gets fadeUp; going in swaps them.
    if (auto* down = engine::componentOn<backgroundSound>(side.fadeDown)) down->fadeDown = true;
    if (auto* up = engine::componentOn<backgroundSound>(side.fadeUp)) up->fadeUp = true;
    // The Side is a temporary that ends with the call to jump, so land takes its own copies for
    // use after the wait.
    startRoutine(land(side.cam, side.landing, side.yaw, side.seconds));
}

engine::Routine PlayerWindowController::land(engine::ObjectRef cam, engine::ObjectRef landing, float yaw,
                                             float seconds) {
    co_await engine::seconds(seconds);
    if (player) {
        // Position and yaw are set while he is still off, so he appears already in place.
        if (landing) player->setPosition(landing->position());
        player->setLocalEulerAngles({0, yaw, 0});
        player->setActive(true);
    }
    if (cam) cam->setActive(false);
    if (crouchButton) crouchButton->setActive(true);
    if (holeCollider) holeCollider->setActive(false);
}

void WindowJumpVolume::arm(engine::Collider& other, bool on) {
    auto* doors = engine::componentOn<openDoors>(player);
    if (doors && isPlayer(other)) flag(*doors) = on;
}

bool& CanJumpIn::flag(openDoors& doors) const {
    return doors.canJumpIn;
}
bool& CanJumpOut::flag(openDoors& doors) const {
    return doors.canJumpOut;
}
