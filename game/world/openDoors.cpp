/*
 * Turns what the player looks at into an action. Each frame update() casts a ray, and act() offers
 * the hit object to the plain, special and sauna rows in turn until one claims its tag. A claiming
 * row usually shows the button, then acts only if openTheDoor holds a press. Actions that must not
 * repeat also ask firstInPress(), which uses playSound as a guard shared between rows. Many
 * actions change the hit object's tag, so the next ray finds a different state or nothing to do.
 * The car-key notice runs on its own timer beside this.
 */
#include "game/world/openDoors.h"

#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/PlayClip.h"
#include "game/world/PlayerWindowController.h"
#include "game/world/destroyCarDoor.h"

void openDoors::describe(engine::Fields& f) {
    f("layerMask", layerMask);
    f("rayLength", rayLength);
    f("doorRay", doorRay);
    f("openDoorButton", openDoorButton);
    f("openTheDoor", openTheDoor);
    f("playSound", playSound);
    f("playerTaken", playerTaken);
    f("vexmor", vexmor);
    f("objectsHolder", objectsHolder);
    f("needCarkeyText", needCarkeyText);
    f("textTimerOnOff", textTimerOnOff);
    f("textTimer", textTimer);
    f("footstepScriptHolder", footstepScriptHolder);
    f("bloodScreenHolder", bloodScreenHolder);
    f("playerFanHurt", playerFanHurt);
    f("canJumpOut", canJumpOut);
    f("canJumpIn", canJumpIn);
    f("winController", winController);
    f("checkPcrouch", checkPcrouch);
    f("garageportAnimHolder", garageportAnimHolder);
    f("microSparks", microSparks);
    f("giljotin", giljotin);
    f("secretDoor", secretDoor);
    f("secretDoorTrigger", secretDoorTrigger);
    f("bastuSpak", bastuSpak);
    f("bastuSteam", bastuSteam);
    f("bastuBom", bastuBom);
    f("bastuDoor", bastuDoor);
    f("bastuDoorCarv", bastuDoorCarv);
    f("noiceObjectBastu", noiceObjectBastu);
    f("doorLocked", doorLocked);
    f("microDoor", microDoor);
    f("fingerFan", fingerFan);
    f("giljotinLjud", giljotinLjud);
    f("doorLockedLjud", doorLockedLjud);
    f("secretDoorButton", secretDoorButton);
    f("garagePortSound", garagePortSound);
    f("bakluckaLocked", bakluckaLocked);
    f("brokenCarDoor", brokenCarDoor);
    f("switchOnOff", switchOnOff);
    f("bastuBomNer", bastuBomNer);
    // Started through these entries the routines run on this component, while saunaRow() runs them
    // on a component of the bar.
    f.method("bastuBommenNere", [this] { startRoutine(bastuBommenNere()); });
    f.method("bastuBommenUppe", [this] { startRoutine(bastuBommenUppe()); });
}

// Rays skip layer 8, or the player would open his own body.
void openDoors::created() {
    // 256 is bit 8 alone, so the inverted mask has every bit set but that one.
    layerMask = ~layerMask;
}

void openDoors::update() {
    const float dt = world().time().deltaTime;
    auto* physics = engine::PhysicsWorld::of(world());
    if (playerTaken) {
        showButton(false);
    } else if (physics && doorRay) {
        auto hit =
            physics->raycast(doorRay->position(), doorRay->forward(), rayLength, static_cast<std::uint32_t>(layerMask));
        if (!hit) {
            showButton(false);
            // Looking at nothing drops a pending press, so it cannot open whatever the ray meets
            // next.
            openTheDoor = false;
        } else {
            act(*hit->object);
        }
    }
    // Outside the branches, so the notice also runs out while the player is taken or looks
    // elsewhere.
    noticeTimer(dt);
}

void openDoors::act(engine::Object& hit) {
    if (plainRow(hit) || specialRow(hit) || saunaRow(hit)) return;
    // Floor and untagged objects count as looking at nothing. A hit with another unclaimed tag
    // leaves the button and the press as they were.
    if (hit.tag == "golv" || hit.tag == "Untagged") {
        showButton(false);
        openTheDoor = false;
    }
}

namespace {
// The tag gives the state the object is in and the clip leads out of it: "innerdoorClosed" plays
// "InnerdoorOpen", and "innerdoorOpen" plays "InnerdoorClose".
struct PlainRow {
    const char* tag;
    const char* clip;
};
// What a press plays on the hit object, by its tag.
constexpr PlainRow kPlainRows[] = {
    {"innerdoorClosed", "InnerdoorOpen"},
    {"innerdoorOpen", "InnerdoorClose"},
    {"smalldoorClosed", "SmallDoorOpen"},
    {"smalldoorOpen", "SmallDoorClose"},
    {"vitrindoorRclosed", "VitrindoorHallOpen"},
    {"vitrindoorRopen", "VitrindoorHallClose"},
    {"vitrindoorLclosed", "VitrindoorHallLOpen"},
    {"vitrindoorLopen", "VitrindoorHallLClose"},
    {"vitrindoorVRLclosed", "VitrindoorVRLOpen"},
    {"vitrindoorVRLopen", "VitrindoorVRLClose"},
    {"vitrindoorVRRclosed", "VitrindoorVRROpen"},
    {"vitrindoorVRRopen", "VitrindoorVRRClose"},
    {"kylClosed", "KylOpen"},
    {"kylOpen", "KylClose"},
    {"kitchenDoor1Closed", "KitchenDoor1Open"},
    {"kitchenDoor1Open", "KitchenDoor1Close"},
    {"kitchenDoor2Closed", "KitchenDoor2Open"},
    {"kitchenDoor2Open", "KitchenDoor2Close"},
    {"loda1Closed", "Loda1Open"},
    {"loda1Open", "Loda1Close"},
    {"loda2Closed", "Loda2Open"},
    {"loda2Open", "Loda2Close"},
    {"garde1Closed", "Garde1Open"},
    {"garde1Open", "Garde1Close"},
    {"bakluckaClosed", "bakluckaOpen"},
    {"bakluckaOpen", "bakluckaClose"},
    {"motorhuvClosed", "motorhuvOpen"},
    {"motorhuvOpen", "motorhuvClose"},
};

}  // namespace

bool openDoors::plainRow(engine::Object& hit) {
    for (const PlainRow& row : kPlainRows) {
        if (hit.tag != row.tag) continue;
        showButton(true);
        // The hit is claimed even without a press, which keeps act() from trying further rows.
        if (!openTheDoor) return true;
        playClip(&hit, row.clip);
        // The press ends with this clip; otherwise it could still be set when the tag becomes
        // "loda2Closed" and would open the drawer again.
        if (std::strcmp(row.tag, "loda2Open") == 0) openTheDoor = false;
        return true;
    }
    return false;
}

bool openDoors::specialRow(engine::Object& hit) {
    const std::string& tag = hit.tag;
    // These two come before the table because they may claim the hit without showing the button,
    // which a table row does on every match.
    if (tag == "window") return windowRow();
    if (tag == "fanhurt") return fanRow();
    struct Row {
        const char* tag;
        // False for the two rows that end their own match: the garage port is destroyed and the
        // microwave door loses its tag.
        bool oncePerPress;
        void (openDoors::*act)(engine::Object&);
    };
    static constexpr Row kRows[] = {
        {"innerdoorLocked", true, &openDoors::rattle},
        {"bakluckaLocked", true, &openDoors::tryTheBoot},
        {"garageport", false, &openDoors::openGaragePort},
        {"microdoor", false, &openDoors::openMicrowave},
        {"prisondoorlocked", true, &openDoors::rattleCell},
        {"giljotinspak", true, &openDoors::pullGuillotineLever},
        {"secretdoorbutton", true, &openDoors::pushSecretButton},
        {"brokencardoor", true, &openDoors::knockOffCarDoor},
        {"handskfack", true, &openDoors::openGloveBox},
    };
    for (const Row& row : kRows) {
        if (tag != row.tag) continue;
        showButton(true);
        // The order matters: firstInPress() uses up the guard, so it must be asked only when a
        // press is there.
        if (openTheDoor && (!row.oncePerPress || firstInPress())) (this->*row.act)(hit);
        return true;
    }
    return false;
}

bool openDoors::fanRow() {
    // Once he is hurt, later looks are claimed but neither show the button nor hurt him again.
    if (playerFanHurt) return true;
    showButton(true);
    if (!openTheDoor || !firstInPress()) return true;
    playClip(footstepScriptHolder.get(), "playerHurt");
    byTypeName::call(bloodScreenHolder.get(), "playerInBeartrap", "playerHit");
    playerFanHurt = true;
    showButton(false);
    sound(fingerFan);
    return true;
}

void openDoors::rattle(engine::Object& door) {
    playClip(&door, "InnerdoorLocked");
}

void openDoors::tryTheBoot(engine::Object& boot) {
    // With the key the boot opens. Without it the notice appears and its timer starts from 0, so
    // trying again gives it another full 3 s.
    if (byTypeName::flag(objectsHolder.get(), "pickUp", "havecarKey")) {
        playClip(&boot, "bakluckaOpen");
        return;
    }
    if (needCarkeyText) needCarkeyText->setActive(true);
    textTimer = 0;
    textTimerOnOff = true;
    sound(bakluckaLocked);
}

void openDoors::openGaragePort(engine::Object& port) {
    playClip(garageportAnimHolder.get(), "garageportOpen");
    sound(garagePortSound);
    // The clip plays on garageportAnimHolder; removing the hit object keeps this row, which has no
    // guard, from matching again.
    world().destroy(&port);
}

void openDoors::openMicrowave(engine::Object& door) {
    playClip(&door, "MicroDoorOpen");
    // Losing the tag stops the row from matching, and the next ray on the door hides the button
    // through act().
    door.tag = "Untagged";
    sound(microDoor);
    if (microSparks) microSparks->setActive(true);
}

void openDoors::rattleCell(engine::Object& door) {
    playClip(&door, "prisondoorLocked");
    sound(doorLockedLjud);
}

void openDoors::pullGuillotineLever(engine::Object& lever) {
    playClip(giljotin.get(), "giljotinOn");
    sound(giljotinLjud);
    showButton(false);
    lever.tag = "Untagged";
}

void openDoors::pushSecretButton(engine::Object& button) {
    playClip(secretDoor.get(), "SecretDoorOpenLittle");
    sound(secretDoorButton);
    if (secretDoorTrigger) secretDoorTrigger->setActive(true);
    showButton(false);
    button.tag = "Untagged";
}

void openDoors::knockOffCarDoor(engine::Object& door) {
    sound(brokenCarDoor);
    // A kinematic body ignores forces; clearing the flag lets the door fall.
    if (auto* body = door.getComponent<engine::Rigidbody>()) body->isKinematic = false;
    door.tag = "Untagged";
    showButton(false);
    openTheDoor = false;
    if (auto* broken = door.getComponent<destroyCarDoor>()) broken->destroyBrokenCardorr = true;
}

void openDoors::openGloveBox(engine::Object& box) {
    playClip(&box, "handskfackOpen");
    sound(secretDoorButton);
    box.tag = "Untagged";
    showButton(false);
    openTheDoor = false;
}

bool openDoors::windowRow() {
    // While this flag is set the window claims the hit but leaves the button and the press
    // untouched.
    if (byTypeName::flag(checkPcrouch.get(), "playerCrawl", "PlayerHukarSig")) return true;
    auto* controller = engine::componentOn<PlayerWindowController>(winController);
    // Refers to the flag this jump will use up. Jumping out goes first: with both flags set he
    // jumps out, and canJumpIn stays set.
    bool& armed = canJumpOut ? canJumpOut : canJumpIn;
    if (!canJumpOut && !canJumpIn) {
        showButton(false);
        return true;
    }
    showButton(true);
    if (!openTheDoor || !firstInPress()) return true;
    const bool out = canJumpOut;
    if (controller) out ? controller->jumpOut() : controller->jumpIn();
    showButton(false);
    armed = false;
    if (checkPcrouch) checkPcrouch->setActive(false);
    return true;
}

bool openDoors::firstInPress() {
    // The guard is shared, so one press triggers one guarded action even if the view slides to
    // another such object while the press is still set.
    if (playSound) return false;
    playSound = true;
    return true;
}

void openDoors::showButton(bool on) {
    if (openDoorButton) openDoorButton->setActive(on);
}

void openDoors::sound(const std::string& clip) {
    auto* source = object().getComponent<engine::AudioSource>();
    if (source && !clip.empty()) source->playOneShot(clip, 1);
}

void openDoors::noticeTimer(float dt) {
    if (!textTimerOnOff) return;
    textTimer += dt;
    if (textTimer <= 3) return;
    if (needCarkeyText) needCarkeyText->setActive(false);
    textTimerOnOff = false;
    textTimer = 0;
}
