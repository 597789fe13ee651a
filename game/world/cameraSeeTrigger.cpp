/*
 * Turns the player's first entry into a capture. onTriggerEnter calls lockPlayerIn, which writes
 * the state of the enemy, the player, the lamp and the door, and then starts noiseSequence. Its
 * handle stays in m_noiseSequence so that stopNoiseSequence can end it. The lamp gets startBlink
 * at the capture and soundOff after the last noise maker.
 */
#include "game/world/cameraSeeTrigger.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Tags.h"

namespace {
void switchOn(const engine::ObjectRef& o) {
    if (o) o->setActive(true);
}
}  // namespace

void cameraSeeTrigger::describe(engine::Fields& f) {
    f("noiceObject1", noiceObject1);
    f("noiceObject2", noiceObject2);
    f("noiceObject3", noiceObject3);
    f("noiceObject4", noiceObject4);
    f("camSee", camSee);
    f("camActivated", camActivated);
    f("doorClosed", doorClosed);
    f("Vexmor", Vexmor);
    f("player", player);
    f("doorTrigger", doorTrigger);
    f("planka1", planka1);
    f("planka2", planka2);
    f("planka3", planka3);
    f("cameraAlarm", cameraAlarm);
    f("prisonDoor", prisonDoor);
    f.method("stopNoiseSequence", [this] { stopNoiseSequence(); });
}

void cameraSeeTrigger::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other) && !camSee) {
        lockPlayerIn();
        m_noiseSequence = startRoutine(noiseSequence());
    } else if (other.object().tag == "vexmor") {
        // Only playerInPrison is taken back here; playerHiding keeps its value.
        if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->playerInPrison = false;
    }
}

void cameraSeeTrigger::lockPlayerIn() {
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) {
        brain->playerInPrison = true;
        brain->playerHiding = true;
    }
    // Class and field are given as strings, so the compiler does not notice when one of them is
    // renamed.
    byTypeName::set(player.get(), "pickUp", "playerInPrison", "true");
    switchOn(doorTrigger);
    // Lamp and door each have their own flag: if camActivated is already set, the lamp is not
    // started again, but the door is still shut and locked.
    if (!camActivated) {
        camActivated = true;
        byTypeName::set(cameraAlarm.get(), "camLampBlink", "startBlink", "true");
    }
    if (!doorClosed) {
        doorClosed = true;
        if (auto* clips = engine::componentOn<engine::Animation>(prisonDoor)) clips->play("prisondoorClose");
        byTypeName::set(prisonDoor.get(), "prisonDoorOpenClose", "doorLocked", "true");
    }
    // Planks already torn down are gone from the scene and stay as they are.
    const std::pair<const char*, const engine::ObjectRef*> planks[] = {
        {"PlankaVind", &planka1}, {"PlankaVind2", &planka2}, {"PlankaVind3", &planka3}};
    for (auto [name, plank] : planks)
        if (world().find(name) && *plank) (*plank)->setActive(false);
}

engine::Routine cameraSeeTrigger::noiseSequence() {
    // Closes the test in onTriggerEnter, so later entries neither lock the player in again nor
    // start a second sequence.
    camSee = true;
    switchOn(noiceObject1);
    co_await engine::seconds(15);
    switchOn(noiceObject2);
    co_await engine::seconds(15);
    switchOn(noiceObject3);
    co_await engine::seconds(15);
    switchOn(noiceObject4);
    // Reached 45 s after the capture. If stopNoiseSequence ends the routine earlier, soundOff is
    // not set from here.
    byTypeName::set(cameraAlarm.get(), "camLampBlink", "soundOff", "true");
}
