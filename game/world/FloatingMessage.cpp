/*
 * Shows a sinking text when the player enters a volume. The trigger activates the text and sets
 * travelDown, then destroys itself; the text counts its timer down in update and hides itself.
 */
#include "game/world/FloatingMessage.h"

#include "engine/core/World.h"
#include "game/frame/Tags.h"

namespace {
constexpr float kSinkPerFrame = 0.001f;
}

void TextInactivate::created() {
    object().localPosition.y = kStartY;
    travelDown = true;
}

void TextInactivate::update() {
    if (!travelDown) return;
    timer -= world().time().deltaTime;
    object().localPosition.y -= kSinkPerFrame;
    if (timer < 0) {
        travelDown = false;
        // Timer and height are restored before hiding, so a later showing starts afresh.
        timer = 3;
        object().localPosition.y = kStartY;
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
