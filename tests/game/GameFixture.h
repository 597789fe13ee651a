#pragma once
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "game/registerComponents.h"
#include "tests/TempDir.h"

// The object's component of type T, added when the scene gave it none.
template <class T>
T& componentOf(engine::Object& o) {
    T* c = o.getComponent<T>();
    return c ? *c : *o.addComponent<T>();
}

// The standing body's centre above the floor under it (half its 2.76 height),
// and the height to put the player at so that he drops a hair onto the floor.
constexpr float kCentre = 1.38f;
constexpr float kStand = kCentre + 0.075f;

// The real house, headless, over a settings store of the test's choosing.
struct House {
    engine::Runtime rt;
    engine::World& world;

    explicit House(engine::SettingsStore settings, std::uint64_t seed = 1)
        : rt(std::move(settings), options(seed)), world(rt.world()) {
        world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
    }
    void load() { world.loadSceneNow("Scene"); }

    template <class T>
    T& component(const char* object) {
        engine::Object* o = world.findAny(object);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error(std::string("missing component on ") + object);
        return *c;
    }

private:
    static engine::Runtime::Options options(std::uint64_t seed) {
        engine::Runtime::Options o;
        o.seed = seed;
        o.registerComponents = game::registerComponents;
        return o;
    }
};
