/*
 * Steps the door toward openX or closedX each frame, as plattaTryck says. maxH and maxV hold it at
 * an end, and stopsound limits the stop to once per arrival. openX must not exceed closedX, or
 * std::clamp has undefined behaviour.
 */
#include "game/world/doorSlide.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void doorSlide::describe(engine::Fields& f) {
    f("plattaTryck", plattaTryck);
    f("maxH", maxH);
    f("maxV", maxV);
    f("slidingDoor", slidingDoor);
    f("stopsound", stopsound);
    f("startsound", startsound);
    f("openX", openX);
    f("closedX", closedX);
    f("slideSpeed", slideSpeed);
    f.method("StartSound", [this] { StartSound(); });
    f.method("StopSound", [this] { StopSound(); });
}

void doorSlide::update() {
    engine::Object* door = slidingDoor.get();
    if (!door) return;
    engine::Vec3 p = door->position();
    // With the defaults a 0.02 s frame moves the door 0.06 m, and the full 4.3 m take about 1.43
    // s.
    const float step = slideSpeed * world().time().deltaTime;
    if (plattaTryck && !maxH) p.x -= step;
    if (!plattaTryck && !maxV) p.x += step;
    // Held at its ends, or a long frame would carry it past them.
    p.x = std::clamp(p.x, openX, closedX);
    door->setPosition(p);
    const bool between = p.x > openX && p.x < closedX;
    if (p.x <= openX) {
        maxH = true;
        StopSound();
    }
    if (p.x >= closedX) {
        maxV = true;
        StopSound();
    }
    // Leaving an end rearms all three flags; with stopsound still set, StopSound would return
    // early at the next end.
    if (between) stopsound = maxH = maxV = false;
}

void doorSlide::StartSound() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->play();
    startsound = true;
}

void doorSlide::StopSound() {
    if (stopsound) return;
    stopsound = true;
    if (auto* source = object().getComponent<engine::AudioSource>()) source->stop();
}
