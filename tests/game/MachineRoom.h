#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/registerComponents.h"
#include "tests/game/Walk.h"

// A floor, the player's capsule (moved as a kinematic body, so that volumes
// see him leave) to the west, her brain (switched off) far north,
// the sound bank and the day controller: the smallest world the machines and
// scares of the house work in. Each test builds its machine in code.
struct MachineRoom {
    engine::Runtime rt;
    engine::World& world;
    engine::NullAudio& audio;
    engine::Object& player;

    MachineRoom()
        : rt(engine::SettingsStore::inMemory(), options()),
          world(rt.world()),
          audio(*rt.nullAudio()),
          player(load(world)) {}

    engine::Object& object(const std::string& name) const {
        engine::Object* o = world.findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    EnemyAIVexmor& brain() const { return *object("VexmorParent").getComponent<EnemyAIVexmor>(); }
    /// A trigger box of `size` at `at`, with an audio source.
    engine::Object& volume(const std::string& name, engine::Vec3 at, engine::Vec3 size = {2, 2, 2}) {
        engine::Object* o = world.createObject(name);
        o->setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->setTrigger(true);
        box->setSize(size);
        o->addComponent<engine::AudioSource>();
        return *o;
    }
    /// A solid box held still by a kinematic body, with a trigger around it.
    engine::Object& heldBody(const std::string& name, engine::Vec3 at) {
        engine::Object& o = volume(name, at);
        o.addComponent<engine::BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        o.addComponent<engine::Rigidbody>()->isKinematic = true;
        return o;
    }
    /// Walks the player to a point and lets a frame pass there.
    void walkTo(engine::Vec3 to) { walk(world, player, to); }
    void leave() { walkTo({-4, 1.38f, 0}); }
    int played(const std::string& clip) const {
        int n = 0;
        for (auto& s : audio.played) n += s.clip == clip;
        return n;
    }
    void run(double seconds) { world.run(seconds); }

private:
    static engine::Object& load(engine::World& w) {
        w.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "tests/game/scenes");
        w.loadSceneNow("Machines");
        return *w.findAny("Player");
    }
    static engine::Runtime::Options options() {
        engine::Runtime::Options o;
        o.registerComponents = game::registerComponents;
        return o;
    }
};
