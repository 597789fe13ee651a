#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/registerComponents.h"

// A fixture scene of tests/game/scenes with the game's components, loaded
// headless, and the sounds it played.
struct FixtureScene {
    engine::Runtime rt;
    engine::World& world;
    engine::NullAudio& audio;

    explicit FixtureScene(const char* scene)
        : rt(engine::SettingsStore::inMemory(), options()), world(load(rt, scene)), audio(*rt.nullAudio()) {}

    engine::Object& object(const std::string& name) const {
        engine::Object* o = world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    /// How many sounds with this clip have been played so far.
    int played(const std::string& clip) const {
        int n = 0;
        for (auto& s : audio.played) n += s.clip == clip;
        return n;
    }

private:
    static engine::Runtime::Options options() {
        engine::Runtime::Options o;
        o.registerComponents = game::registerComponents;
        return o;
    }
    static engine::World& load(engine::Runtime& rt, const char* scene) {
        rt.world().setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "tests/game/scenes");
        rt.world().loadSceneNow(scene);
        return rt.world();
    }
};
