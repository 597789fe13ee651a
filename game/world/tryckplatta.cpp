/*
 * Passes the player's stepping on and off the plate to a doorSlide component, which is reached by
 * type name and given its value as text. Once ironKlumpOnPlace is set, update holds the plate down
 * every frame and both trigger handlers ignore the player.
 */
#include "game/world/tryckplatta.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Tags.h"

void tryckplatta::describe(engine::Fields& f) {
    f("slideDoor", slideDoor);
    f("ironKlumpOnPlace", ironKlumpOnPlace);
    f("tryckplattaLjud", tryckplattaLjud);
    f("soundHolder", soundHolder);
}

void tryckplatta::update() {
    if (ironKlumpOnPlace) byTypeName::set(slideDoor.get(), "doorSlide", "plattaTryck", "true");
}

void tryckplatta::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || ironKlumpOnPlace) return;
    press(true);
    if (!tryckplattaLjud.empty()) world().audio().playAtPoint(tryckplattaLjud, object().position(), 1);
}

void tryckplatta::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other) && !ironKlumpOnPlace) press(false);
}

// The door sound starts on pressing and on releasing, unlike the click, which onTriggerEnter plays
// for stepping on.
void tryckplatta::press(bool down) {
    byTypeName::set(slideDoor.get(), "doorSlide", "plattaTryck", down ? "true" : "false");
    byTypeName::call(soundHolder.get(), "doorSlide", "StartSound");
}
