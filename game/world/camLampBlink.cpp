/*
 * Chains blink cycles through one flag: update clears startBlink and starts blink(), which sets it
 * again after 1 s.
 */
#include "game/world/camLampBlink.h"

#include "engine/render/Renderer.h"
#include "game/world/OwnParts.h"

void camLampBlink::describe(engine::Fields& f) {
    f("startBlink", startBlink);
    f("soundOff", soundOff);
    f("red", red);
    f("grey", grey);
    f("pipljud", pipljud);
}

void camLampBlink::update() {
    if (!startBlink) return;
    startBlink = false;
    startRoutine(blink());
}

void camLampBlink::show(const std::string& texture) {
    if (auto* lamp = object().getComponent<engine::Renderer>()) lamp->material.texture = texture;
}

engine::Routine camLampBlink::blink() {
    // Read once per cycle: if soundOff is set 0.3 s in, the lamp still turns red, without the
    // beep, and the next cycle ends on grey.
    const bool stopped = soundOff;
    show(grey);
    if (stopped) co_return;
    co_await engine::seconds(0.5);
    show(red);
    if (!soundOff) ownParts::playOnce(*this, pipljud);
    co_await engine::seconds(0.5);
    startBlink = true;
}
