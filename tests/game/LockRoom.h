#pragma once
#include <string>

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/days/CheckExitDoor.h"
#include "tests/game/HandsRoom.h"

// The hands' room with an exit-door controller and one lock or mechanism at
// a time, built in front of the player the way the house builds it.
struct LockRoom : HandsRoom {
    CheckExitDoor& door;

    LockRoom() : door(*addController()) {
        for (std::size_t i = 0; i < items::kSoundCount; ++i) hands.sounds[i] = items::kSoundNames[i];
    }

    /// A tagged box in front of the player, with a kinematic body when asked.
    engine::Object& target(const std::string& name, const std::string& tag, bool body = false) {
        engine::Object* o = world.createObject(name);
        o->tag = tag;
        o->setPosition({0, 1.8f, 2.5f});
        o->addComponent<engine::BoxCollider>();
        if (body) o->addComponent<engine::Rigidbody>()->isKinematic = true;
        return *o;
    }
    /// A plain object the use step switches or colours.
    engine::ObjectRef prop(const std::string& name, bool active = true) {
        engine::Object* o = world.createObject(name);
        o->addComponent<engine::Renderer>();
        o->addComponent<engine::Animation>();
        o->setActive(active);
        return o->ref();
    }
    void hold(items::Item i) {
        hands.item(i).held = true;
        if (auto* hand = hands.item(i).hand.get()) hand->setActive(true);
    }
    /// Looks at the target and presses take, for one frame.
    void press(engine::Object& t) {
        lookAt(t);
        frame();
        hands.PickUp = true;
        frame();
    }
    bool hintOn(items::Hint h) const { return hands.hints[h] && hands.hints[h]->active(); }
    int hintsOn() const {
        int n = 0;
        for (auto& h : hands.hints) n += h && h->active();
        return n;
    }

private:
    CheckExitDoor* addController() {
        engine::Object* o = world.createObject("GameController");
        auto* door = o->addComponent<CheckExitDoor>();
        hands.gameController = o->ref();
        door->seeHolder = object("Player").ref();
        door->CantopenDoorYetText = object("HUD/Hints/CantopenDoorYetText").ref();
        return door;
    }
};
