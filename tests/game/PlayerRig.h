#pragma once
#include <stdexcept>
#include <string>

#include "engine/physics/CharacterController.h"
#include "engine/ui/Graphic.h"
#include "game/player/FPSControllerNEW.h"
#include "tests/game/FixtureScene.h"

// A floor with the player's rig on it: the capsule, its head and look ray,
// the crouch button, the trap button and bar, the overlays, three low
// passages, a collapsing floor, two fall zones, a landing volume and a catch
// volume past the floor's east edge.
struct PlayerRig : FixtureScene {
    PlayerRig() : FixtureScene("PlayerRig") {}

    template <class T>
    T& component(const std::string& name) const {
        T* c = object(name).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + name);
        return *c;
    }
    engine::Object& player() const { return object("Player"); }
    FPSControllerNEW& movement() const { return component<FPSControllerNEW>("Player"); }
    engine::CharacterController& capsule() const { return component<engine::CharacterController>("Player"); }

    void frame() { world.frame(engine::World::kHeadlessFrame); }
    /// One frame with a finger event on touch 0.
    void touch(engine::TouchPhase phase, float x, float y, int finger = 0) {
        rt.input().feedTouch(finger, phase, x, y);
        frame();
    }
    /// The centre of a screen picture, in pixels.
    std::pair<float, float> centreOf(const std::string& name) {
        engine::ScreenRect r =
            component<engine::ScreenPicture>(name).screenRect(rt.input().screenWidth, rt.input().screenHeight);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void tap(const std::string& name) {
        auto [x, y] = centreOf(name);
        touch(engine::TouchPhase::Began, x, y);
        touch(engine::TouchPhase::Ended, x, y);
    }
};
