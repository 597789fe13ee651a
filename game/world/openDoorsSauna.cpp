// The sauna's steam lever and door bar, as rows of the door action.
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/PlayClip.h"
#include "game/world/Door.h"
#include "game/world/openDoors.h"

namespace {
void carve(const engine::Ref<engine::NavMeshObstacle>& obstacle, bool on) {
    if (auto* o = obstacle.get()) o->carving = on;
}

// The bar's routines belong to the bar: hiding switches the player off, and
// with him this component, which would leave the bar half way for good.
engine::Behaviour* holderOf(const engine::ObjectRef& bar) {
    engine::Object* o = bar.get();
    return o && !o->components().empty() ? o->components().front().get() : nullptr;
}
}  // namespace

bool openDoors::saunaRow(engine::Object& hit) {
    const std::string& tag = hit.tag;
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (tag == "bastuspakOff" || tag == "bastuspakOn") {
        showButton(true);
        if (!openTheDoor || !firstInPress()) return true;
        const bool on = tag == "bastuspakOff";
        playClip(bastuSpak.get(), on ? "BastuSpakOn" : "BastuSpakOff");
        sound(switchOnOff);
        hit.tag = on ? "bastuspakOn" : "bastuspakOff";
        if (auto* steam = bastuSteam.get()) steam->emitting = on;
        if (e) {
            e->bastuswitchOn = on;
            if (!on) e->bastuTimer = 20;
        }
        return true;
    }
    if (tag == "bastubomUppe") {
        if (!bastuDoor || bastuDoor->tag != "innerdoorClosed") return true;
        showButton(true);
        if (!openTheDoor || !firstInPress()) return true;
        playClip(bastuBom.get(), "BastuBomNer");
        sound(bastuBomNer);
        hit.tag = "Untagged";
        bastuDoor->tag = "bastudoorLocked";
        // A shut door does not stop her walking on by itself: barred, it cuts
        // her way from outside too, or she would pass through it and the bar.
        carve(bastuDoorCarv, true);
        if (e && e->vexmorInBastu && noiceObjectBastu) noiceObjectBastu->setActive(true);
        if (engine::Behaviour* holder = holderOf(bastuBom)) holder->startRoutine(bastuBommenNere());
        if (e) e->bastuBomNere = true;
        showButton(false);
        openTheDoor = false;
        return true;
    }
    if (tag == "bastubomNere") {
        showButton(true);
        if (!openTheDoor || !firstInPress()) return true;
        playClip(bastuBom.get(), "BastuBomUpp");
        hit.tag = "Untagged";
        carve(bastuDoorCarv, false);
        if (engine::Behaviour* holder = holderOf(bastuBom)) holder->startRoutine(bastuBommenUppe());
        if (e) {
            e->bastuBomNere = false;
            e->bastuSafeTimer = 0;
        }
        showButton(false);
        openTheDoor = false;
        return true;
    }
    return false;
}

engine::Routine openDoors::bastuBommenNere() {
    co_await engine::seconds(1);
    if (bastuBom) bastuBom->tag = "bastubomNere";
    if (noiceObjectBastu) noiceObjectBastu->setActive(false);
}

engine::Routine openDoors::bastuBommenUppe() {
    co_await engine::seconds(1);
    if (bastuBom) bastuBom->tag = "bastubomUppe";
    engine::Object* door = bastuDoor.get();
    if (!door) co_return;
    // The barred door may have been opened meanwhile (she breaks out); it
    // keeps the tag of its real state so that it can still be closed.
    auto* watcher = door->getComponent<Door>();
    if (!watcher)
        door->tag = "innerdoorClosed";
    else if (door->tag != "Untagged")
        door->tag = watcher->DoorOpen ? "innerdoorOpen" : "innerdoorClosed";
}
