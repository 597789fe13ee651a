/*
 * Shows a sinking message for a limited time. The gate trigger activates the text and removes
 * itself; the text's update() then counts down, resets itself and switches its object off.
 */
#include "game/world/FloatingMessage.h"

#include "engine/core/World.h"
#include "game/frame/Tags.h"

namespace {
constexpr float kSinkPerFrame = 0.001f;

void setHeight(engine::Object& o, float y) {
    engine::Vec3 p = o.localPosition();
    p.y = y;
    o.setLocalPosition(p);
}
}

void TextInactivate::created() {
    setHeight(object(), kStartY);
    travelDown = true;
}

void TextInactivate::update() {
    if (!travelDown) return;
    timer -= world().time().deltaTime;
    setHeight(object(), object().localPosition().y - kSinkPerFrame);
    if (timer < 0) {
        // Height and timer are restored before switching off, so another showing would start from
        // the top with 3 s.
        travelDown = false;
        timer = 3;
        setHeight(object(), kStartY);
        object().setActive(false);
    }
}

void NeedToGetOuttrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (engine::Object* text = needToGetOutText.get()) {
        text->setActive(true);
        if (auto* sink = text->getComponent<TextInactivate>()) sink->travelDown = true;
    }
    world().destroy(&object());
}
