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
    f.method("bastuBommenNere", [this] { startRoutine(bastuBommenNere()); });
    f.method("bastuBommenUppe", [this] { startRoutine(bastuBommenUppe()); });
}

// Rays skip layer 8, or the player would open his own body.
void openDoors::created() {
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
            openTheDoor = false;
        } else {
            act(*hit->object);
        }
    }
    noticeTimer(dt);
}

void openDoors::act(engine::Object& hit) {
    if (plainRow(hit) || specialRow(hit) || saunaRow(hit)) return;
    if (hit.tag == "golv" || hit.tag == "Untagged") {
        showButton(false);
        openTheDoor = false;
    }
}

namespace {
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

void playOn(engine::Object* o, const char* clip) {
    if (auto* anim = o ? o->getComponent<engine::Animation>() : nullptr) anim->play(clip);
}
}  // namespace

bool openDoors::plainRow(engine::Object& hit) {
    for (const PlainRow& row : kPlainRows) {
        if (hit.tag != row.tag) continue;
        showButton(true);
        if (!openTheDoor) return true;
        playOn(&hit, row.clip);
        if (std::strcmp(row.tag, "loda2Open") == 0) openTheDoor = false;
        return true;
    }
    return false;
}

bool openDoors::specialRow(engine::Object& hit) {
    const std::string& tag = hit.tag;
    if (tag == "window") return windowRow();
    if (tag == "fanhurt") {
        if (playerFanHurt) return true;
        showButton(true);
        if (!openTheDoor || !firstInPress()) return true;
        playOn(footstepScriptHolder.get(), "playerHurt");
        byTypeName::call(bloodScreenHolder.get(), "playerInBeartrap", "playerHit");
        playerFanHurt = true;
        showButton(false);
        sound(fingerFan);
        return true;
    }
    if (tag != "innerdoorLocked" && tag != "bakluckaLocked" && tag != "garageport" && tag != "microdoor" &&
        tag != "prisondoorlocked" && tag != "giljotinspak" && tag != "secretdoorbutton" && tag != "brokencardoor" &&
        tag != "handskfack")
        return false;
    showButton(true);
    if (!openTheDoor) return true;
    if (tag == "garageport") {
        playOn(garageportAnimHolder.get(), "garageportOpen");
        sound(garagePortSound);
        world().destroy(&hit);
        return true;
    }
    if (tag == "microdoor") {
        playOn(&hit, "MicroDoorOpen");
        hit.tag = "Untagged";
        sound(microDoor);
        if (microSparks) microSparks->setActive(true);
        return true;
    }
    if (!firstInPress()) return true;
    if (tag == "innerdoorLocked") {
        playOn(&hit, "InnerdoorLocked");
    } else if (tag == "bakluckaLocked") {
        if (!byTypeName::flag(objectsHolder.get(), "pickUp", "havecarKey")) {
            if (needCarkeyText) needCarkeyText->setActive(true);
            textTimer = 0;
            textTimerOnOff = true;
            sound(bakluckaLocked);
        } else {
            playOn(&hit, "bakluckaOpen");
        }
    } else if (tag == "prisondoorlocked") {
        playOn(&hit, "prisondoorLocked");
        sound(doorLockedLjud);
    } else if (tag == "giljotinspak") {
        playOn(giljotin.get(), "giljotinOn");
        sound(giljotinLjud);
        showButton(false);
        hit.tag = "Untagged";
    } else if (tag == "secretdoorbutton") {
        playOn(secretDoor.get(), "SecretDoorOpenLittle");
        sound(secretDoorButton);
        if (secretDoorTrigger) secretDoorTrigger->setActive(true);
        showButton(false);
        hit.tag = "Untagged";
    } else if (tag == "brokencardoor") {
        sound(brokenCarDoor);
        if (auto* body = hit.getComponent<engine::Rigidbody>()) body->isKinematic = false;
        hit.tag = "Untagged";
        showButton(false);
        openTheDoor = false;
        if (auto* door = hit.getComponent<destroyCarDoor>()) door->destroyBrokenCardorr = true;
    } else {  // the glove box
        playOn(&hit, "handskfackOpen");
        sound(secretDoorButton);
        hit.tag = "Untagged";
        showButton(false);
        openTheDoor = false;
    }
    return true;
}

bool openDoors::windowRow() {
    if (byTypeName::flag(checkPcrouch.get(), "playerCrawl", "PlayerHukarSig")) return true;
    auto* controller = engine::componentOn<PlayerWindowController>(winController);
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
