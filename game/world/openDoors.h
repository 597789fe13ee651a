#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class NavMeshObstacle;
class ParticleEmitter;
}  // namespace engine

/// The player's "open" action. Every frame a short ray from his view looks
/// for something that opens, closes, switches or locks; when it finds one by
/// its tag it shows the open-door button, and once the button has been
/// pressed it does what that tag asks, mostly by playing a clip on what it
/// hit. The doors retag themselves as they move, which turns the next press
/// from "open" into "close".
class openDoors : public engine::Behaviour {
public:
    std::int32_t layerMask = 256;  ///< inverted when created: every layer but the player's own
    float rayLength = 4;           ///< metres
    engine::ObjectRef doorRay, openDoorButton;
    bool openTheDoor = false;  ///< the press request, set by the button
    bool playSound = false;    ///< once-per-press guard, cleared by the button on each press
    bool playerTaken = false;  ///< the player is being caught
    engine::ObjectRef vexmor, objectsHolder;
    engine::ObjectRef needCarkeyText;
    bool textTimerOnOff = false;
    float textTimer = 0;  ///< seconds the car-key notice has shown
    engine::ObjectRef footstepScriptHolder, bloodScreenHolder;
    bool playerFanHurt = false;
    bool canJumpOut = false, canJumpIn = false;  ///< the player stands at the window, inside or outside
    engine::ObjectRef winController, checkPcrouch;
    engine::ObjectRef garageportAnimHolder, microSparks, giljotin, secretDoor, secretDoorTrigger;
    engine::ObjectRef bastuSpak, bastuBom, bastuDoor, noiceObjectBastu;
    engine::Ref<engine::ParticleEmitter> bastuSteam;
    engine::Ref<engine::NavMeshObstacle> bastuDoorCarv;
    std::string doorLocked, microDoor, fingerFan, giljotinLjud, doorLockedLjud, secretDoorButton;
    std::string garagePortSound, bakluckaLocked, brokenCarDoor, switchOnOff, bastuBomNer;

    const char* typeName() const override { return "openDoors"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    /// The bar settles down a second after it was lowered.
    engine::Routine bastuBommenNere();
    /// The bar settles up a second after it was raised, and frees the door.
    engine::Routine bastuBommenUppe();

private:
    void act(engine::Object& hit);
    bool plainRow(engine::Object& hit);
    bool specialRow(engine::Object& hit);
    bool saunaRow(engine::Object& hit);
    bool windowRow();
    bool fanRow();
    // The special rows' actions on what the ray hit.
    void rattle(engine::Object& door);
    void tryTheBoot(engine::Object& boot);
    void openGaragePort(engine::Object& port);
    void openMicrowave(engine::Object& door);
    void rattleCell(engine::Object& door);
    void pullGuillotineLever(engine::Object& lever);
    void pushSecretButton(engine::Object& button);
    void knockOffCarDoor(engine::Object& door);
    void openGloveBox(engine::Object& box);
    /// True the first time in a press; the rows that must not repeat ask it.
    bool firstInPress();
    void showButton(bool on);
    void sound(const std::string& clip);
    void noticeTimer(float dt);
};
