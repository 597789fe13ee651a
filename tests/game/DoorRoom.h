#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "tests/game/GameFixture.h"

// A fixture scene of tests/game/scenes, driven one physics step per frame,
// with the sounds each object played.
struct FixtureRoom {
    static constexpr float kStep = 0.02f;
    House h{engine::SettingsStore::inMemory()};

    explicit FixtureRoom(const char* scene) {
        h.world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "tests/game/scenes");
        h.world.loadSceneNow(scene);
        frame();
    }
    void frame() { h.world.frame(kStep); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) frame();
    }
    engine::Object& obj(const std::string& path) {
        engine::Object* o = h.world.findAny(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    void play(const std::string& path, const char* clip) { obj(path).getComponent<engine::Animation>()->play(clip); }
    bool playing(const std::string& path, const char* clip) {
        return obj(path).getComponent<engine::Animation>()->isPlaying(clip);
    }
    /// One-shots of this clip played on the object's own source so far.
    int sounds(const std::string& path, const std::string& clip) {
        const std::string source = obj(path).path();
        int n = 0;
        for (const auto& s : h.rt.nullAudio()->played) n += s.clip == clip && s.source == source;
        return n;
    }
};
