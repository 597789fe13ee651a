#pragma once
#include <string>

#include "game/enemy/EnemyAIVexmor.h"
#include "game/items/pickUp.h"
#include "tests/game/FixtureScene.h"

// A floor with a catch volume far below, the player's capsule with the hands,
// their hand models, buttons, captions and hints, and the house's item
// templates: the smallest world the hands work in.
struct HandsRoom : FixtureScene {
    pickUp& hands;

    HandsRoom() : FixtureScene("Hands"), hands(*object("Player").getComponent<pickUp>()) {}

    bool active(const std::string& name) const { return object(name).active(); }
    EnemyAIVexmor& brain() const { return *object("VexmorParent").getComponent<EnemyAIVexmor>(); }
    void frame() { world.frame(engine::World::kHeadlessFrame); }

    /// A copy of an item template lying on the floor in front of the player.
    engine::Object& lay(const std::string& templ, engine::Vec3 at = {0, 0, 2.5f}) {
        return *world.instantiate({templ}, at, {});
    }
    /// Turns the selection ray onto an object (or away, to the bare floor).
    void lookAt(const engine::Object& target) { aim(target.position() + engine::Vec3{0, 0.01f, 0}); }
    void lookAtFloor() { aim({0, 0, 1.5f}); }
    void lookAtNothing() { aim(object("Player/SeeRay").position() + engine::Vec3{0, 10, 0.1f}); }
    void aim(engine::Vec3 point) {
        engine::Object& ray = object("Player/SeeRay");
        ray.setRotation(engine::Quat::lookRotation(point - ray.position()));
    }
    /// Looks at an item and presses take, for one frame.
    void take(engine::Object& item) {
        lookAt(item);
        hands.PickUp = true;
        frame();
    }
};
