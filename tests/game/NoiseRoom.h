#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/registerComponents.h"

// A floor, a patch of gravel, a bench, a lawn and a catch volume far below,
// with the enemy's brain (switched off) and a player capsule: the smallest
// world the noise sources work in.
struct NoiseRoom {
    engine::Runtime rt;
    engine::World& world;
    engine::NullAudio& audio;

    NoiseRoom() : rt(engine::SettingsStore::inMemory(), options()), world(rt.world()), audio(*rt.nullAudio()) {
        world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "tests/game/scenes");
        world.loadSceneNow("NoiseRoom");
    }

    engine::Object& object(const std::string& name) const {
        engine::Object* o = world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    EnemyAIVexmor& brain() const { return *object("VexmorParent").getComponent<EnemyAIVexmor>(); }
    /// A copy of the marker template, renamed as a test needs it.
    engine::Object& marker(const std::string& name, engine::Vec3 at = {}) {
        engine::Object* m = world.instantiate({"TempNavObjects"}, at, {});
        m->name = name;
        return *m;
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
};
