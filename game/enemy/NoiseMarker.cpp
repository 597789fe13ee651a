#include "game/enemy/NoiseMarker.h"

#include <string>

#include "engine/core/World.h"
#include "game/enemy/EnemyAIVexmor.h"

// Markers already destroyed this frame can still be found by name; they must
// not count, or two noises in one frame would see a marker that is going.
engine::Object* liveMarker(const engine::World& world, const std::string& name) {
    for (auto& o : world.objects())
        if (o->active() && !o->destroyed() && o->name == name) return o.get();
    return nullptr;
}

bool placeNoiseMarker(engine::Behaviour& source, const engine::TemplateRef& spawnObject, MarkerProtocol protocol) {
    engine::World& world = source.world();
    auto place = [&] {
        return world.instantiate(spawnObject, source.object().position(), source.object().rotation()) != nullptr;
    };
    if (engine::Object* current = liveMarker(world, noiseMarker::kCurrent)) {
        current->name = noiseMarker::kPrevious;
        if (protocol != MarkerProtocol::C) world.destroy(current, noiseMarker::kReplacedLingers);
        return place();
    }
    if (engine::Object* previous = liveMarker(world, noiseMarker::kPrevious)) {
        world.destroy(previous);
        return protocol == MarkerProtocol::A && place();
    }
    return place();
}

void hearNoise(const engine::ObjectRef& vexmor, SearchTimer timer) {
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (!brain) return;
    brain->vexmorHearObject = true;
    brain->startTimerSearch = false;
    brain->VexmorSearching = false;
    if (timer == SearchTimer::Reset) brain->timerSearch = 0;
}
